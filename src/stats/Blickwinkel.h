#pragma once
// The view of a 3D chart as the mouse turns it: rotation and elevation in
// degrees (rotation 0..360 around the vertical axis, elevation 270 looking
// straight down .. 360 looking from the side) and zoom in percent.
//
// Holding the left button and moving turns the chart by the whole offset from
// the point where the button went down, divided by 30, on every move event
// (so a held offset keeps turning it); the right button zooms by a tenth of
// the vertical offset.
#include <QPoint>

namespace wk::stats {

class Blickwinkel {
public:
    int rotation = 330;
    int elevation = 345;
    int zoom = 100;

    void linksGedrueckt(const QPoint& p) { links_ = p; }
    void rechtsGedrueckt(const QPoint& p) { rechtsY_ = p.y(); }
    void bewegt(const QPoint& p, bool linksGehalten, bool rechtsGehalten)
    {
        // Integer division truncates toward zero, as the offsets are meant.
        if (linksGehalten) {
            elevation += (links_.y() - p.y()) / 30;
            rotation -= (links_.x() - p.x()) / 30;
        }
        if (rechtsGehalten) zoom -= (rechtsY_ - p.y()) / 10;
    }

    // For the camera: rotation -180..180, elevation 0 (side) .. 90 (top), zoom 10..500.
    float kameraX() const { return float(((rotation % 360) + 540) % 360 - 180); }
    float kameraY() const;
    float kameraZoom() const { return float(zoom < 10 ? 10 : zoom > 500 ? 500 : zoom); }

private:
    QPoint links_;
    int rechtsY_ = 0;
};

inline float Blickwinkel::kameraY() const
{
    const int e = ((elevation % 360) + 360) % 360;   // 0..359
    // 270..359 looks from above; values below 270 count as the top view, 0 as the side.
    const int von = e == 0 ? 0 : e < 270 ? 90 : 360 - e;
    return float(von);
}

} // namespace wk::stats
