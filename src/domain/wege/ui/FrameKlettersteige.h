#pragma once
// The via ferrata form: the shared route inputs in one group.
#include "domain/wege/ui/WegFormBasis.h"

namespace wk::wege {

class TFrameKlettersteige : public WegFormBasis {
    Q_OBJECT
public:
    explicit TFrameKlettersteige(QWidget* parent = nullptr);
    void klettersteigZeigen(int id) { zeigen(id); }

protected:
    bool klettersteig() const override { return true; }
};

} // namespace wk::wege
