/*
 * Reads SQL into a flat list of tokens and checks the list against narrow patterns. zerlegen turns
 * the text into upper-cased names, quoted names, string literals, numbers and operator characters,
 * and refuses anything else. zaehlanweisungPruefen then walks the tokens of a counting statement
 * one position at a time. bewegtSequenz scans the tokens for patterns that move a sequence. The
 * helpers istZeichen, istWort and istBezeichner check the index against the list size, so a walk
 * past the last token makes the match fail instead of reading out of range.
 */
#include "online/SqlPruefung.h"

#include <QList>
#include <QSet>

namespace wk::online {

namespace {

// One lexical unit. Keywords are matched only against Name tokens, so a quoted "SELECT" stays a
// Zitiert identifier and is never treated as a keyword.
struct Token {
    enum class Art { Name, Zitiert, Text, Zahl, Zeichen } art;
    QString wert;   // names upper case; quoted names without their quotes
};

// False for anything that is no plain SQL token: comments, parameters,
// unterminated literals, characters of no meaning here.
bool zerlegen(const QString& sql, QList<Token>& tokens, bool kommentareAuslassen = false)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        // A "--" comment runs to the end of the line. It is skipped only when comments are
        // allowed; otherwise the whole text is refused.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            if (!kommentareAuslassen) return false;
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int ende = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            if (!kommentareAuslassen || ende < 0) return false;
            i = ende + 2;
            continue;
        }
        // Both quote kinds share this loop. A doubled quote inside stands for one quote character,
        // so 'it''s' becomes the Text token it's. The opening quote decides the kind: a double
        // quote makes a quoted name and a single quote makes a string.
        if (c == u'\'' || c == u'"') {
            QString wert;
            int j = i + 1;
            bool zu = false;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { wert += c; j += 2; continue; }
                    zu = true;
                    break;
                }
                wert += sql[j++];
            }
            if (!zu) return false;
            tokens.append({c == u'"' ? Token::Art::Zitiert : Token::Art::Text, wert});
            i = j + 1;
            continue;
        }
        // A name must start with an ASCII letter and may go on with ASCII letters, digits, "_" or
        // "$". A non-ASCII letter ends the name and is then refused by the last branch.
        // Upper-casing here lets later checks compare against upper-case words only.
        if (c.isLetter() && c.unicode() < 128) {
            int j = i;
            while (j < n && sql[j].unicode() < 128 && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
            tokens.append({Token::Art::Name, sql.mid(i, j - i).toUpper()});
            i = j;
            continue;
        }
        // A number takes digits and dots in any order, so "1.2.3" is one Zahl token. A sign is
        // never part of it; "-" arrives as its own Zeichen token.
        if (c.isDigit()) {
            int j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.')) ++j;
            tokens.append({Token::Art::Zahl, sql.mid(i, j - i)});
            i = j;
            continue;
        }
        static const QStringList zweier = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                           QStringLiteral("!="), QStringLiteral("^="), QStringLiteral("||")};
        // Two-character operators are tried before single characters, so "<=" becomes one token
        // and not "<" followed by "=".
        const QString zwei = sql.mid(i, 2);
        if (zweier.contains(zwei)) {
            tokens.append({Token::Art::Zeichen, zwei});
            i += 2;
            continue;
        }
        if (QStringLiteral("=<>+-*/(),.;").contains(c)) {
            tokens.append({Token::Art::Zeichen, QString(c)});
            ++i;
            continue;
        }
        // Any other character refuses the whole text. This covers ":" of a named parameter, "?",
        // "[" and non-ASCII letters.
        return false;
    }
    return true;
}

bool istZeichen(const QList<Token>& t, int i, const char* z)
{
    return i < t.size() && t[i].art == Token::Art::Zeichen && t[i].wert == QLatin1String(z);
}
bool istWort(const QList<Token>& t, int i, const char* w)
{
    return i < t.size() && t[i].art == Token::Art::Name && t[i].wert == QLatin1String(w);
}
bool istBezeichner(const QList<Token>& t, int i)
{
    return i < t.size() && (t[i].art == Token::Art::Name || t[i].art == Token::Art::Zitiert);
}

// Words a condition may use beside column names; some of them may open a
// parenthesis ("in (1, 2)", "not (a = 1)").
const QSet<QString>& bedingungsWoerter()
{
    static const QSet<QString> w = {
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IS"), QStringLiteral("NULL"),
        QStringLiteral("LIKE"), QStringLiteral("STARTING"), QStringLiteral("WITH"), QStringLiteral("CONTAINING"),
        QStringLiteral("BETWEEN"), QStringLiteral("IN"), QStringLiteral("ESCAPE"), QStringLiteral("TRUE"),
        QStringLiteral("FALSE"), QStringLiteral("UNKNOWN"), QStringLiteral("DISTINCT"), QStringLiteral("FROM"),
        QStringLiteral("SIMILAR"), QStringLiteral("TO")};
    return w;
}
// Only these keywords may stand directly before "(", as in "a in (1, 2)", "not (x = 1)" or "and
// (...)". Any other keyword followed by "(" is refused as a call.
const QSet<QString>& oeffnendeWoerter()
{
    static const QSet<QString> w = {QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN")};
    return w;
}
// Words that never belong in a counting statement's condition: they read
// elsewhere or change something.
const QSet<QString>& verboteneWoerter()
{
    static const QSet<QString> w = {QStringLiteral("SELECT"), QStringLiteral("NEXT"), QStringLiteral("VALUE"),
                                    QStringLiteral("GEN_ID"), QStringLiteral("EXECUTE"), QStringLiteral("EXISTS"),
                                    QStringLiteral("SINGULAR"), QStringLiteral("UNION"), QStringLiteral("INTO"),
                                    QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("RETURNING"),
                                    QStringLiteral("FOR"), QStringLiteral("UPDATE")};
    return w;
}

// A refused result: ok stays false, tabelle stays empty, and only grund is set.
ZaehlPruefung abgelehnt(const QString& grund)
{
    ZaehlPruefung p;
    p.grund = grund;
    return p;
}

// Reads "name[.name]" at i; false when there is none.
bool spalte(const QList<Token>& t, int& i)
{
    // Advances i past a column of one or two parts. For "a." with no name after the dot it returns
    // false after i has already moved, and the caller then refuses.
    if (!istBezeichner(t, i)) return false;
    ++i;
    if (istZeichen(t, i, ".")) {
        if (!istBezeichner(t, i + 1)) return false;
        i += 2;
    }
    return true;
}

} // namespace

// The head of the statement is matched token by token. Each i++ inside a test advances even when
// that test fails, but any failure returns at once. Example: "select count(*) as n from Buch b
// where x = 'a'" gives SELECT COUNT ( * ) AS N FROM BUCH B WHERE X = a. Here tabelle becomes BUCH,
// B is skipped as the alias, and the condition loop sees an operand, an operator and an operand.
ZaehlPruefung zaehlanweisungPruefen(const QString& sql)
{
    QList<Token> t;
    if (!zerlegen(sql, t)) return abgelehnt(QStringLiteral("Die Zählanweisung enthält Kommentare, Parameter oder unlesbare Zeichen."));
    while (!t.isEmpty() && istZeichen(t, int(t.size()) - 1, ";")) t.removeLast();
    const QString form = QStringLiteral("Die Zählanweisung muss die Form \"select count(...) from Tabelle [where ...]\" haben.");
    int i = 0;
    if (!istWort(t, i++, "SELECT") || !istWort(t, i++, "COUNT") || !istZeichen(t, i++, "(")) return abgelehnt(form);
    if (istZeichen(t, i, "*")) {
        ++i;
    } else {
        if (istWort(t, i, "DISTINCT") || istWort(t, i, "ALL")) ++i;
        if (!spalte(t, i)) return abgelehnt(form);
    }
    if (!istZeichen(t, i++, ")")) return abgelehnt(form);
    if (istWort(t, i, "AS")) ++i;
    // This is an optional name for the count. FROM is excluded so that "count(*) from t" does not
    // take FROM as that name.
    if (istBezeichner(t, i) && !istWort(t, i, "FROM")) ++i;
    if (!istWort(t, i++, "FROM") || !istBezeichner(t, i)) return abgelehnt(form);
    ZaehlPruefung p;
    p.tabelle = t[i].wert;
    ++i;
    // One table: a name right after it is its alias; a "(" would call a procedure.
    if (istZeichen(t, i, "(")) return abgelehnt(QStringLiteral("Die Zählanweisung darf keine Prozedur aufrufen."));
    // The table's alias is skipped the same way, with WHERE excluded.
    if (istBezeichner(t, i) && !istWort(t, i, "WHERE")) ++i;
    // Without a condition every token must be used up at this point. Any leftover token other than
    // WHERE is refused, and so is a WHERE with nothing after it.
    if (i == t.size()) {
        p.ok = true;
        return p;
    }
    if (!istWort(t, i++, "WHERE") || i == t.size()) return abgelehnt(form);

    // tiefe counts open parentheses. vorherOperand records whether the last token ended an
    // operand. An operand right after another one, as in "a b" or "1 'x'", is refused, and so is
    // "(" right after an operand, because that would be a call.
    int tiefe = 0;
    bool vorherOperand = false;   // two operands in a row are no condition
    for (; i < t.size(); ++i) {
        const Token& k = t[i];
        const bool klammerFolgt = istZeichen(t, i + 1, "(");
        switch (k.art) {
        case Token::Art::Name:
            if (verboteneWoerter().contains(k.wert))
                return abgelehnt(QStringLiteral("Die Zählanweisung darf \"%1\" nicht enthalten.").arg(k.wert.toLower()));
            if (bedingungsWoerter().contains(k.wert)) {
                if (klammerFolgt && !oeffnendeWoerter().contains(k.wert))
                    return abgelehnt(QStringLiteral("Die Zählanweisung darf keine Funktion aufrufen."));
                // NULL, TRUE, FALSE and UNKNOWN are operands in their own right. The other
                // keywords act as operators. So "a is not null" goes operand, operator, operator,
                // operand.
                vorherOperand = k.wert == QLatin1String("NULL") || k.wert == QLatin1String("TRUE")
                                || k.wert == QLatin1String("FALSE") || k.wert == QLatin1String("UNKNOWN");
                break;
            }
            // Any name that is not a keyword is treated as a column.
            [[fallthrough]];
        case Token::Art::Zitiert:
            if (klammerFolgt) return abgelehnt(QStringLiteral("Die Zählanweisung darf keine Funktion aufrufen."));
            if (vorherOperand) return abgelehnt(form);
            // column or alias.column
            if (istZeichen(t, i + 1, ".")) {
                if (!istBezeichner(t, i + 2) || istZeichen(t, i + 3, "("))
                    return abgelehnt(QStringLiteral("Die Zählanweisung darf keine Funktion aufrufen."));
                if (t[i + 2].art == Token::Art::Name && verboteneWoerter().contains(t[i + 2].wert)) return abgelehnt(form);
                i += 2;
            }
            vorherOperand = true;
            break;
        case Token::Art::Text:
        case Token::Art::Zahl:
            if (vorherOperand) return abgelehnt(form);
            vorherOperand = true;
            break;
        case Token::Art::Zeichen:
            // "(" is allowed only where an operand is expected. So "in (" and "and (" pass, but "x
            // (" does not.
            if (k.wert == QLatin1String("(")) {
                if (vorherOperand) return abgelehnt(QStringLiteral("Die Zählanweisung darf keine Funktion aufrufen."));
                ++tiefe;
            } else if (k.wert == QLatin1String(")")) {
                // A ")" ends an operand, so "(a = 1) and …" reads like a value followed by an
                // operator. A closing parenthesis without a matching open one is refused.
                if (--tiefe < 0) return abgelehnt(form);
                vorherOperand = true;
                break;
            } else if (k.wert == QLatin1String(";") || k.wert == QLatin1String(".")) {
                return abgelehnt(form);
            }
            // Every other operator, such as "=", "<>", "+", "," or "||", means an operand may
            // follow.
            vorherOperand = false;
            break;
        }
    }
    if (tiefe != 0) return abgelehnt(form);
    p.ok = true;
    return p;
}

// Unlike the counting check, comments are skipped here and the tokens are only scanned for four
// patterns. Literals and quoted names are single tokens, so "gen_id(" written inside a string
// never matches. Example: "insert into t values (next value for s)" contains NEXT VALUE FOR and
// gives true.
bool bewegtSequenz(const QString& sql)
{
    QList<Token> t;
    // Parameters and other characters of PSQL stay unreadable: refused.
    if (!zerlegen(sql, t, true)) return true;
    for (int i = 0; i < t.size(); ++i) {
        if (istWort(t, i, "GEN_ID") && istZeichen(t, i + 1, "(")) return true;
        if (istWort(t, i, "NEXT") && istWort(t, i + 1, "VALUE") && istWort(t, i + 2, "FOR")) return true;
        if (istWort(t, i, "ALTER") && (istWort(t, i + 1, "SEQUENCE") || istWort(t, i + 1, "GENERATOR"))) return true;
        if (istWort(t, i, "SET") && istWort(t, i + 1, "GENERATOR")) return true;
    }
    return false;
}

} // namespace wk::online
