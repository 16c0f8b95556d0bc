/*
 * Finds drafting mistakes in the rows of a drawing's requirements or characteristics list: mixed
 * alphabets, decimal signs, units, stray blanks, numbering, item references, empty rows and the
 * heading. checkRowText looks at one row's text alone: it marks the document designations first,
 * because the number and reference readers both need those spans, and leaves the row number of its
 * findings at -1. checkList then adds what needs the whole list, which is the heading, the
 * numbering and whether each reference meets an existing item, fills in the row numbers and sorts.
 * The helpers keep no state between calls; each check appends to the vector it is given.
 */
#include "text/drafting_check.h"

#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>

namespace {

using Rule = Finding::Rule;

// Both this sign and U+2300 count as a diameter sign before a number.
constexpr char16_t RowDiameter = u'\u00A4';
constexpr char16_t ShownDiameter = u'\u2300';
constexpr char16_t PlusMinus = u'\u00B1';
constexpr char16_t Ellipsis = u'\u2026';
constexpr char16_t EnDash = u'\u2013';

bool isLetter(QChar c)
{
    return c.isLetter();
}
// ASCII digits only: QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
// The no-break space counts as a blank, so text typed with one between number and unit is read
// like ordinary text.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\t';
}
bool isCyrillic(QChar c)
{
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}
// Letters outside both this and isCyrillic, Greek ones for example, count for neither alphabet and
// so cannot make a word mixed.
bool isLatin(QChar c)
{
    const char16_t u = c.unicode();
    return c.isLetter() && (u < 0x0250 || (u >= 0x1E00 && u <= 0x1EFF));
}
bool isDiameter(QChar c)
{
    return c == RowDiameter || c == ShownDiameter;
}

// Longest first, so that "мм" is taken before "м" and "кгс/см²" before "кгс".
constexpr std::array<std::u16string_view, 31> Units {
    u"кгс/см\u00B2", u"мкм", u"кгс", u"Н\u00B7м", u"МПа", u"кПа", u"ГПа", u"кВт", u"кГц", u"мин", u"\u00B0\u0421",
    u"\u00B0C",      u"мм",  u"см",  u"дм",       u"км",  u"мг",  u"кг",  u"кН",  u"Па",  u"Вт",  u"Ом",
    u"Гц",           u"мл",  u"м",   u"г",        u"т",   u"с",   u"ч",   u"л",   u"%"};

// Gives false when the text ends before `what` does, so callers may ask at any position up to the
// end without a check of their own.
bool startsWith(QStringView text, qsizetype at, std::u16string_view what)
{
    if (at + qsizetype(what.size()) > text.size())
        return false;
    return text.mid(at, qsizetype(what.size())) == QStringView(what.data(), qsizetype(what.size()));
}

// The length of the unit standing at `at`, 0 when none does. A unit ends where
// no letter or digit follows; "10%-ный" is a word, not a per cent.
int unitAt(QStringView text, qsizetype at)
{
    for (std::u16string_view unit : Units) {
        if (!startsWith(text, at, unit))
            continue;
        // The first unit whose end also fits wins; one that matches but runs on into a letter or
        // digit is passed over and the later ones are still tried.
        const qsizetype end = at + qsizetype(unit.size());
        if (end < text.size() && (isLetter(text[end]) || isDigit(text[end])))
            continue;
        if (end + 1 < text.size() && (text[end] == u'-' || text[end] == EnDash) && isLetter(text[end + 1]))
            continue;
        return int(unit.size());
    }
    return 0;
}

// Only a letter before `at` denies a word start. A digit, a bracket or a sign before it does not.
bool wordStartsAt(QStringView text, qsizetype at)
{
    return at == 0 || !isLetter(text[at - 1]);
}

// The spans of the document designations of a row: the keyword and its number.
QVector<std::pair<qsizetype, qsizetype>> designationsOf(QStringView text)
{
    static constexpr std::array<std::u16string_view, 8> Keywords {u"ГОСТ", u"ОСТ", u"ТУ",  u"СТП",
                                                                  u"СТО",  u"РД",  u"ISO", u"черт."};
    QVector<std::pair<qsizetype, qsizetype>> spans;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The word start keeps "ОСТ" from being found inside "ГОСТ".
        if (!isLetter(text[i]) || !wordStartsAt(text, i))
            continue;
        for (std::u16string_view keyword : Keywords) {
            if (!startsWith(text, i, keyword))
                continue;
            qsizetype j = i + qsizetype(keyword.size());
            // A keyword that ends in a period, "черт.", may have a letter right after it. The
            // others must end as a word, so that "ТУ" is not taken from the front of a longer one.
            if (keyword.back() != u'.' && j < n && isLetter(text[j]))
                continue;
            while (j < n && isBlank(text[j]))
                ++j;
            // A series letter or a second standard's word before the number:
            // "ОСТ В 84-...", "ГОСТ Р ...", "ГОСТ ISO ...".
            qsizetype k = j;
            while (k < n && isLetter(text[k]))
                ++k;
            // At most three letters, one blank and then a digit: in "ОСТ В 84-1" the number is
            // taken to start at "84". Otherwise j stays where it was and the letters are tried as
            // part of the number itself.
            if (k > j && k - j <= 3 && k < n && isBlank(text[k]) && k + 1 < n && isDigit(text[k + 1]))
                j = k + 1;
            qsizetype end = j;
            bool digit = false;
            while (end < n) {
                const QChar c = text[end];
                if (isLetter(c) || isDigit(c)) {
                    digit = digit || isDigit(c);
                    ++end;
                } else if ((c == u'.' || c == u'-' || c == EnDash || c == u'/') && end > j && end + 1 < n
                           && (isLetter(text[end + 1]) || isDigit(text[end + 1]))) {
                    ++end;
                } else {
                    break;
                }
            }
            // A keyword without a digit after it is an ordinary word and gives no span.
            if (digit) {
                // Half-open, from the keyword's first letter to one past the number: "по ГОСТ
                // 2.316-2008, п. 4" gives {3, 18}. The reference checks compare these ends
                // exactly.
                spans.append({i, end});
                // One less than the end, because the loop's own step adds it back.
                i = end - 1;
            }
            break;
        }
    }
    return spans;
}

// The end of a span is already outside it.
bool inside(const QVector<std::pair<qsizetype, qsizetype>> &spans, qsizetype at)
{
    return std::any_of(spans.begin(), spans.end(), [at](const auto &s) { return at >= s.first && at < s.second; });
}

// A number of the rules: digits with at most one decimal sign between digits.
struct Number
{
    qsizetype start;
    // One past the last digit, decimal part included.
    qsizetype end;
    qsizetype period;  // position of a decimal period, -1 when none
    qsizetype prefix;  // start of the R, Ra, Rz, ⌀ or ± it follows, -1 when none
    int unit;  // length of the unit right after it, 0 when none
    qsizetype blankUnit;  // start of the unit after a blank, -1 when none
    int blankUnitLength;
};

// Reads the numbers the sign and unit rules may judge. Chains, numbers inside designations and
// digits that are part of a word ("М8", "40Х") are left out. For "Ra 3.2 мкм" the result is start
// 3, end 6, period 4, prefix 0, unit 0, blankUnit 7 and blankUnitLength 3.
QVector<Number> numbersOf(QStringView text, const QVector<std::pair<qsizetype, qsizetype>> &designations)
{
    QVector<Number> numbers;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype end = i;
        while (end < n && isDigit(text[end]))
            ++end;
        qsizetype sign = -1;
        // A sign with no digit after it is the sentence's own: "10, " and "10." end at the zero.
        if (end + 1 < n && (text[end] == u',' || text[end] == u'.') && isDigit(text[end + 1])) {
            sign = end;
            end += 1;
            while (end < n && isDigit(text[end]))
                ++end;
        }
        // "01.02.2020", "4.14.2": a chain of numbers is no number of the rules.
        bool chain = false;
        while (end + 1 < n && (text[end] == u',' || text[end] == u'.') && isDigit(text[end + 1])) {
            chain = true;
            end += 1;
            while (end < n && isDigit(text[end]))
                ++end;
        }
        // Set before any of the skips below, so that each of them still moves on past the digits
        // just read.
        i = end;
        if (chain || inside(designations, start))
            continue;

        qsizetype prefix = -1;
        qsizetype word = start;
        while (word > 0 && isLetter(text[word - 1]))
            --word;
        const QStringView before = text.mid(word, start - word);
        if (!before.isEmpty()) {
            // Letters directly before the digits make them part of a word, unless they are one of
            // the three roughness or radius signs, as in "Ra3.2".
            if (before != u"R" && before != u"Ra" && before != u"Rz")
                continue;
            prefix = word;
        } else {
            qsizetype b = start;
            while (b > 0 && isBlank(text[b - 1]))
                --b;
            if (b > 0 && (isDiameter(text[b - 1]) || text[b - 1] == PlusMinus)) {
                // The sign is one character, and blanks between it and the number are allowed: "⌀
                // 5.5" is read like "⌀5.5".
                prefix = b - 1;
            } else if (b < start) {
                qsizetype w = b;
                while (w > 0 && isLetter(text[w - 1]))
                    --w;
                const QStringView prior = text.mid(w, b - w);
                // Any other word before the blanks leaves the number valid and merely without a
                // prefix, unlike letters written right against it.
                if ((prior == u"R" || prior == u"Ra" || prior == u"Rz") && wordStartsAt(text, w))
                    prefix = w;
            }
        }

        const int unit = end < n ? unitAt(text, end) : 0;
        // "40Х", "6Н": digits run into a word that is no unit.
        if (unit == 0 && end < n && isLetter(text[end]))
            continue;
        qsizetype blankUnit = -1;
        int blankUnitLength = 0;
        // A unit is looked for after blanks only when none stands directly at the number, so at
        // most one of unit and blankUnit is set.
        if (unit == 0) {
            qsizetype b = end;
            while (b < n && isBlank(text[b]))
                ++b;
            if (b > end && b < n) {
                blankUnitLength = unitAt(text, b);
                if (blankUnitLength > 0)
                    blankUnit = b;
            }
        }
        // The period is kept only when the decimal sign is one. A comma is already right and gives
        // -1, as does a whole number.
        numbers.append(
            {start, end, sign >= 0 && text[sign] == u'.' ? sign : -1, prefix, unit, blankUnit, blankUnitLength});
    }
    return numbers;
}

// No replacement means the finding offers no correction, while an empty string is a correction
// that deletes the span. A row of -1 stands for no row, or for one checkList fills in later.
Finding spanFinding(Rule rule, int row, qsizetype start, qsizetype length, const QString &message,
                    std::optional<QString> replacement = std::nullopt)
{
    Finding f;
    f.rule = rule;
    f.row = row;
    f.start = int(start);
    f.length = int(length);
    f.message = message;
    f.replacement = std::move(replacement);
    return f;
}

QString quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// Cyrillic letters and the Latin ones that look the same, position by position.
constexpr std::u16string_view CyrillicTwins = u"АВЕКМНОРСТХаеорсух";
// An index found in one string is used in the other, so the two must keep the same length and
// order.
constexpr std::u16string_view LatinTwins = u"ABEKMHOPCTXaeopcyx";

// Takes the text one run of letters at a time. Reports words that mix the two alphabets, with a
// corrected form where the word itself shows which alphabet was meant, and the grade sign JT
// before digits.
void checkWords(QStringView text, int row, QVector<Finding> &out)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool cyrillic = false;
        bool latin = false;
        bool ownCyrillic = false;  // a Cyrillic letter without a Latin twin
        bool ownLatin = false;
        while (end < n && isLetter(text[end])) {
            const char16_t u = text[end].unicode();
            if (isCyrillic(text[end])) {
                cyrillic = true;
                ownCyrillic = ownCyrillic || CyrillicTwins.find(u) == std::u16string_view::npos;
            } else if (isLatin(text[end])) {
                latin = true;
                // A letter without a twin proves the alphabet the word was meant in; a letter with
                // one could have been typed in either.
                ownLatin = ownLatin || LatinTwins.find(u) == std::u16string_view::npos;
            }
            ++end;
        }
        const QStringView word = text.mid(i, end - i);
        // The hardness notations are the standard's own mixed forms.
        const bool hardness = word == u"HRCэ" || word == u"HRAэ" || word == u"HRBэ" || word == u"HVэ";
        if (cyrillic && latin && !hardness) {
            std::optional<QString> fix;
            // A correction needs proof from exactly one side. "Cталь" with a Latin C has Cyrillic
            // letters without twins, so the C is turned; "Rа" with a Cyrillic а has the Latin R,
            // so the а is turned. With proof from both sides or from neither the word is reported
            // without a replacement.
            if (ownCyrillic != ownLatin) {
                const std::u16string_view from = ownLatin ? CyrillicTwins : LatinTwins;
                const std::u16string_view to = ownLatin ? LatinTwins : CyrillicTwins;
                QString mended = word.toString();
                for (QChar &c : mended) {
                    const auto at = from.find(c.unicode());
                    // Letters already in the right alphabet are not in `from` and stay as they
                    // are.
                    if (at != std::u16string_view::npos)
                        c = QChar(to[at]);
                }
                fix = mended;
            }
            out.append(spanFinding(
                Rule::MixedAlphabets, row, i, end - i,
                QStringLiteral("В слове %1 смешаны русские и латинские буквы").arg(quoted(word.toString())), fix));
        }
        // Only the two letters are marked and replaced, and the digits stay: in "JT14" the span
        // has length 2 and the message shows "IT14".
        if (word == u"JT" && end < n && isDigit(text[end])) {
            qsizetype d = end;
            while (d < n && isDigit(text[d]))
                ++d;
            out.append(spanFinding(Rule::QualityGrade, row, i, 2,
                                   QStringLiteral("Квалитет обозначают IT: %1")
                                       .arg(quoted(QStringLiteral("IT") + text.mid(end, d - end).toString())),
                                   QStringLiteral("IT")));
        }
        i = end;
    }
}

// Reports periods used as the decimal sign and units written against their number. "3.2мм" gives
// two findings whose spans do not overlap, "3.2" to "3,2" and "мм" to " мм", so both corrections
// can be applied.
void checkNumbers(QStringView text, int row, const QVector<Number> &numbers, QVector<Finding> &out)
{
    for (const Number &number : numbers) {
        const QString digits = text.mid(number.start, number.end - number.start).toString();
        // A period is judged only where a unit or a prefix shows that the number is a quantity. A
        // bare "4.14" may be a clause number and is left alone.
        if (number.period >= 0 && (number.unit > 0 || number.blankUnit >= 0 || number.prefix >= 0)) {
            QString shown = digits;
            // The period's position counts from the start of the row, while `shown` starts at the
            // number.
            shown.replace(number.period - number.start, 1, u',');
            QString example = shown;
            if (number.prefix >= 0)
                example = text.mid(number.prefix, number.start - number.prefix).toString() + shown;
            if (number.unit > 0)
                example += u' ' + text.mid(number.end, number.unit).toString();
            else if (number.blankUnit >= 0)
                example += u' ' + text.mid(number.blankUnit, number.blankUnitLength).toString();
            out.append(spanFinding(Rule::DecimalSign, row, number.start, number.end - number.start,
                                   QStringLiteral("Десятичный знак — запятая: %1").arg(quoted(example)), shown));
        }
        // The span covers the unit alone and the replacement puts the blank in front of it, which
        // leaves the number to the finding above.
        if (number.unit > 0) {
            const QString unit = text.mid(number.end, number.unit).toString();
            out.append(spanFinding(Rule::NumberAndUnit, row, number.end, number.unit,
                                   QStringLiteral("Между числом и обозначением единицы нужен пробел: %1")
                                       .arg(quoted(digits + u' ' + unit)),
                                   u' ' + unit));
        }
    }
}

// Reports a run of blanks before a punctuation mark as one finding over the whole run, with an
// empty replacement that removes it.
void checkBlanks(QStringView text, int row, QVector<Finding> &out)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isBlank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isBlank(text[i]))
            ++i;
        // Blanks at the end of the row stand before no sign and are not reported.
        if (i == n)
            break;
        const QChar sign = text[i];
        bool flagged = sign == u',' || sign == u';' || sign == u')';
        // Three periods are an ellipsis, which may follow a blank.
        if (sign == u'.')
            flagged = !startsWith(text, i, u"...");
        // "1 : 10" is a ratio.
        if (sign == u':')
            flagged = !(i + 2 < n && isBlank(text[i + 1]) && isDigit(text[i + 2]));
        if (flagged)
            out.append(spanFinding(Rule::SpaceBeforeSign, row, start, i - start,
                                   QStringLiteral("Лишний пробел перед %1").arg(quoted(QString(sign))), QString()));
    }
}

// The item each row belongs to, 0 for none.
QVector<int> itemsOf(const CheckInput &input)
{
    // With automatic numbering, a numbered row, a row with marker -1 and another numbered row give
    // 1, 1, 2. Without it the positive marker is itself the item's number.
    QVector<int> items(input.rows.size(), 0);
    int counted = 0;
    int last = 0;
    for (qsizetype r = 0; r < input.rows.size(); ++r) {
        const CheckRow &row = input.rows[r];
        int item = 0;
        // A row with marker -1 goes on with the item above it, or has none when no item came
        // before. This is tested first, so such a row does not advance the count.
        if (row.marker == -1)
            item = last;
        else if (input.automaticNumbering ? row.numbered : row.marker > 0)
            item = input.automaticNumbering ? ++counted : row.marker;
        // Rows without an item leave `last` alone, so a -1 row after one of them still belongs to
        // the last numbered item.
        if (item > 0)
            last = item;
        items[r] = item;
    }
    return items;
}

// Checks numbers typed by hand; those counted automatically cannot repeat or leave a gap. The rows
// 1, 2, 4, 4, 5 give two findings: a gap at the first 4 and a repeat at the second.
void checkNumbering(const CheckInput &input, QVector<Finding> &out)
{
    if (input.automaticNumbering)
        return;
    QSet<int> seen;
    int previous = 0;
    for (qsizetype r = 0; r < input.rows.size(); ++r) {
        const int number = input.rows[r].marker;
        if (number <= 0)
            continue;
        QString message;
        // Only positive numbers get here, so a previous of 0 means that this is the first one.
        const bool start = previous == 0 && number != 1;
        if (start)
            message = QStringLiteral("Нумерация начинается с п. %1").arg(number);
        else if (previous != 0 && seen.contains(number))
            message = QStringLiteral("Номер %1 повторяется").arg(number);
        else if (previous != 0 && number != previous + 1)
            message
                = QStringLiteral("После п. %1 идёт п. %2: нумерация должна быть сквозной").arg(previous).arg(number);
        if (!message.isEmpty()) {
            Finding f = spanFinding(Rule::Numbering, int(r), 0, 0, message);
            // Set for a wrong first number only; a repeat or a gap concerns its own row.
            f.wholeList = start;
            out.append(f);
        }
        seen.insert(number);
        // Taken over even from a wrong number, so that one gap is reported once and not again at
        // each row after it.
        previous = number;
    }
}

bool designationStartsAt(const QVector<std::pair<qsizetype, qsizetype>> &spans, qsizetype at)
{
    return std::any_of(spans.begin(), spans.end(), [at](const auto &s) { return s.first == at; });
}

// Span ends are exclusive, so `at` is the position right after the designation's last character.
bool designationEndsAt(const QVector<std::pair<qsizetype, qsizetype>> &spans, qsizetype at)
{
    return std::any_of(spans.begin(), spans.end(), [at](const auto &s) { return s.second == at; });
}

// A whole number at `at`: its end, or -1 when it has a decimal part, runs
// into a letter or is no number at all.
qsizetype wholeNumberAt(QStringView text, qsizetype at)
{
    // The result is one past the last digit and so greater than `at`. A position at or past the
    // end of the text is allowed and gives -1. "3,5" and "8а" give -1, while "3, 5" gives the end
    // of the 3.
    const qsizetype n = text.size();
    if (at >= n || !isDigit(text[at]))
        return -1;
    qsizetype end = at;
    while (end < n && isDigit(text[end]))
        ++end;
    if (end + 1 < n && (text[end] == u',' || text[end] == u'.') && isDigit(text[end + 1]))
        return -1;
    if (end < n && isLetter(text[end]))
        return -1;
    return end;
}

bool sentenceStartsAt(QStringView text, qsizetype at)
{
    qsizetype b = at;
    while (b > 0 && isBlank(text[b - 1]))
        --b;
    // After a sentence's final sign at least one blank is needed, so a capital "П." written right
    // against a period does not count as a start.
    return b == 0 || (b < at && (text[b - 1] == u'.' || text[b - 1] == u'!' || text[b - 1] == u'?'));
}

// Where the number of a clause at `at` ends, decimal parts and all
// ("4.14", "3,5"); `at` itself when none stands there.
qsizetype wholeOrDecimalEnd(QStringView text, qsizetype at)
{
    // Takes any number of parts, "4.14.2" too, but a sign only between digits: the full stop after
    // "4.14." is left out.
    const qsizetype n = text.size();
    qsizetype end = at;
    while (end < n
           && (isDigit(text[end])
               || (end > at && (text[end] == u'.' || text[end] == u',') && end + 1 < n && isDigit(text[end + 1]))))
        ++end;
    return end;
}

qsizetype blanksBack(QStringView text, qsizetype at)
{
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return at;
}

qsizetype blanksOn(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Whether `at` stands inside parentheses opened before it.
bool inParentheses(QStringView text, qsizetype at)
{
    // The nearest parenthesis to the left decides, and nesting is not counted: after a closed
    // inner pair the answer is false even if an outer one is still open.
    for (qsizetype b = at; b > 0; --b) {
        if (text[b - 1] == u')')
            return false;
        if (text[b - 1] == u'(')
            return true;
    }
    return false;
}

// Whether what ends at `at` (a designation, or a clause of one) is tied to
// the "п." at `clause` that follows it: only blanks and commas between, or a
// "(" that opens the clause ("ГОСТ 9.306-85 (п. 3)"), or a ";" inside the
// parentheses that hold both ("(по ГОСТ 9.306-85; п. 3)"). Outside them a ";"
// ends the designation's sentence, and the "п." after it is the list's own.
template<typename EndsAt>
bool tiedBefore(QStringView text, qsizetype clause, EndsAt endsAt)
{
    // In "ГОСТ 2.316-2008, п. 4.14" the clause is at 17; stepping back over the blank and the
    // comma gives 15, which is where the designation ends.
    qsizetype b = clause;
    while (b > 0 && (isBlank(text[b - 1]) || text[b - 1] == u','))
        --b;
    if (endsAt(b))
        return true;
    // Only blanks may stand between the designation and the "(".
    if (b > 0 && text[b - 1] == u'(')
        return endsAt(blanksBack(text, b - 1));
    if (b > 0 && text[b - 1] == u';' && inParentheses(text, b - 1)) {
        qsizetype e = b - 1;
        while (e > 0 && (isBlank(text[e - 1]) || text[e - 1] == u','))
            --e;
        return endsAt(e);
    }
    return false;
}

// Whether a designation starts at `at` (after the clause's numbers and
// blanks), tied to the clause before it: "по п. 8 ОСТ 92-1527-89",
// "по п. 8 (ОСТ 92-1527-89)", "(п. 8; ОСТ 92-1527-89)".
bool tiedAfter(QStringView text, qsizetype at, qsizetype clause,
               const QVector<std::pair<qsizetype, qsizetype>> &designations)
{
    // `at` must already be past the blanks after the clause, since a designation's start is
    // compared exactly.
    if (designationStartsAt(designations, at))
        return true;
    if (at < text.size() && text[at] == u'(')
        return designationStartsAt(designations, blanksOn(text, at + 1));
    // The parentheses are looked for from the clause, so the pair has to be open before the "п."
    // as well.
    if (at < text.size() && text[at] == u';' && inParentheses(text, clause))
        return designationStartsAt(designations, blanksOn(text, at + 1));
    return false;
}

// "и т.п.", "и т. п.": "and so on", no item.
bool andSoOnAt(QStringView text, qsizetype at)
{
    const qsizetype b = blanksBack(text, at);
    // The "т" must be a word of its own: in "10 шт. п. 3" it ends another word, and the "п." there
    // still names an item.
    return b >= 2 && text[b - 1] == u'.' && text[b - 2] == u'т' && wordStartsAt(text, b - 2);
}

// The dash of a range "N–M" after a number ending at `at`, also between
// blanks ("2 – 4"): where the second number starts, -1 when there is none.
qsizetype rangeSecondAt(QStringView text, qsizetype at, bool &spaced)
{
    // `spaced` is set even when there is no range. The position returned is only where a second
    // number would stand; the caller has to check that there is one.
    const qsizetype n = text.size();
    const qsizetype d = blanksOn(text, at);
    spaced = d > at;
    qsizetype after;
    if (d < n && (text[d] == u'-' || text[d] == EnDash || text[d] == Ellipsis))
        after = d + 1;
    else if (startsWith(text, d, u"..."))
        after = d + 3;
    else
        return -1;
    const qsizetype second = blanksOn(text, after);
    // "2 –4", "2– 4": no range's dash.
    if ((second > after) != spaced)
        return -1;
    return second;
}

// Whether a word or a unit follows what ends at `at`: "по п. 2 и 2 отв.".
bool wordFollows(QStringView text, qsizetype at)
{
    const qsizetype f = blanksOn(text, at);
    // The unit test adds what does not begin with a letter, such as "%" and the degree sign.
    return f < text.size() && (isLetter(text[f]) || unitAt(text, f) > 0);
}

// Finds the items of this list that a row refers to. Each "п." or "пп." is read with its whole
// list of numbers, then dropped if it belongs to another document or a table. "пп. 2–4, 7" gives
// three references, 2 as First, 4 as Last and 7 as None; the 3 in between is not listed.
QVector<ItemReference> referencesIn(QStringView text, const QVector<std::pair<qsizetype, qsizetype>> &designations)
{
    QVector<ItemReference> found;
    // Where the numbers of the clauses of other documents end, so that a
    // clause listed after such a clause is one too ("ГОСТ 9.306-85 (п. 3; п. 5)").
    QVector<qsizetype> clauseEnds;
    // Reads clauseEnds as it stands at the time of the call, so the row has to be walked from left
    // to right.
    const auto tiedToAClause
        = [&](qsizetype at) { return designationEndsAt(designations, at) || clauseEnds.contains(at); };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!wordStartsAt(text, i))
            continue;
        qsizetype after;
        bool plural = false;
        if (startsWith(text, i, u"пп.")) {
            after = i + 3;
            // Remembered because "пп." makes a dash between blanks a range even when a word
            // follows the second number.
            plural = true;
        } else if (startsWith(text, i, u"п.") && !andSoOnAt(text, i)) {
            after = i + 2;
        } else if ((startsWith(text, i, u"П.") || startsWith(text, i, u"Пп.")) && sentenceStartsAt(text, i)) {
            // The second character tells "Пп." from "П.", whose second character is the period.
            plural = text[i + 1] != u'.';
            after = i + (plural ? 3 : 2);
        } else {
            continue;
        }

        // At most one blank is passed over before the number.
        qsizetype at = after;
        if (at < n && isBlank(text[at]))
            ++at;
        qsizetype end = wholeNumberAt(text, at);

        // The numbers named: a number, or a range's two ends, each after the
        // ", " or " и " of a list.
        QVector<std::pair<qsizetype, qsizetype>> named;
        // Runs parallel to `named`, one entry for each number, so the two must be appended to
        // together.
        QVector<ItemReference::End> ends;
        // A decimal clause such as "п. 4.14" names no item here but still goes on to the test
        // against a designation, where its end has to be remembered.
        bool numbered = end >= 0;
        if (numbered) {
            named.append({at, end});
            ends.append(ItemReference::End::None);
        }
        // The first pass only looks for a range after the number already read; each later pass
        // needs a separator and a further number, and ends the list when either is wanting.
        for (bool first = true; numbered; first = false) {
            if (!first) {
                qsizetype next;
                if (startsWith(text, end, u", "))
                    next = end + 2;
                else if (startsWith(text, end, u" и "))
                    next = end + 3;
                else
                    break;
                const qsizetype nextEnd = wholeNumberAt(text, next);
                if (nextEnd < 0)
                    break;
                bool spaced = false;
                const qsizetype second = rangeSecondAt(text, nextEnd, spaced);
                // "по п. 2 и 2 отв.": a number a word or a unit follows is no item.
                const bool joined = (startsWith(text, nextEnd, u", ") && wholeNumberAt(text, nextEnd + 2) > 0)
                    || (startsWith(text, nextEnd, u" и ") && wholeNumberAt(text, nextEnd + 3) > 0)
                    || (second >= 0 && wholeNumberAt(text, second) > 0);
                // A number that goes on into another number or a range is part of the list,
                // whatever follows later. Only the last one can be a count of something else.
                if (!joined && wordFollows(text, nextEnd))
                    break;
                named.append({next, nextEnd});
                ends.append(ItemReference::End::None);
                end = nextEnd;
            }
            bool spaced = false;
            const qsizetype second = rangeSecondAt(text, end, spaced);
            const qsizetype secondEnd = second >= 0 ? wholeNumberAt(text, second) : -1;
            // Between blanks a dash may be the sentence's ("по п. 3 – 5 мин"):
            // a range there is one of "пп." or one no word or unit follows.
            if (secondEnd > 0 && (!spaced || plural || !wordFollows(text, secondEnd))) {
                // First and Last are appended next to each other, and checkReferences relies on
                // finding the second end at the following index.
                ends.last() = ItemReference::End::First;
                named.append({second, secondEnd});
                ends.append(ItemReference::End::Last);
                end = secondEnd;
            }
        }

        // "ГОСТ 2.316-2008, п. 4.14", "черт. ..., п. 9", "ГОСТ 9.306-85 (п. 3)":
        // a clause of that document.
        if (tiedBefore(text, i, tiedToAClause)) {
            if (numbered)
                clauseEnds.append(end);
            else if (const qsizetype clauseEnd = wholeOrDecimalEnd(text, at); clauseEnd > at)
                clauseEnds.append(clauseEnd);
            // The clause belongs to another document, so none of its numbers become references.
            continue;
        }
        if (!numbered)
            continue;

        // The blanks are passed here because tiedAfter and the table words below expect the next
        // visible character.
        const qsizetype f = blanksOn(text, end);
        if (tiedAfter(text, f, i, designations)) {
            clauseEnds.append(end);
            continue;
        }
        // An item of a table, written short or out ("табл.", "таблицы").
        if (startsWith(text, f, u"табл") || startsWith(text, f, u"технической характеристики")
            || (startsWith(text, f, u"ТХ") && (f + 2 == n || !isLetter(text[f + 2]))))
            continue;

        for (qsizetype k = 0; k < named.size(); ++k) {
            const auto &[start, stop] = named[k];
            ItemReference reference;
            reference.start = int(start);
            reference.length = int(stop - start);
            // Digits too many for an int give 0, which is no item's number.
            reference.number = text.mid(start, stop - start).toInt();
            reference.rangeEnd = ends[k];
            found.append(reference);
        }
        // The numbers read are not walked again; the loop's step goes on right after the last of
        // them.
        i = end - 1;
    }
    return found;
}

// The references of a row against the items the list has, and what the
// session that keeps them right tells of them.
void checkReferences(const QVector<ItemReference> &references, int row, int ownItem, const QSet<int> &items,
                     const CheckRow &told, QVector<Finding> &out)
{
    // Positions in `told` are the places in the row's text where a reference starts, not item
    // numbers, so they hold only for the text the references were read from.
    for (qsizetype k = 0; k < references.size(); ++k) {
        const ItemReference &reference = references[k];
        if (reference.rangeEnd == ItemReference::End::First && k + 1 < references.size()) {
            // A range that could not follow stays as written: the text alone
            // looks right, so what happened is told over the whole range.
            const ItemReference &last = references[k + 1];
            const int start = reference.start;
            const int length = last.start + last.length - start;
            const QString range = QStringLiteral("Диапазон пп. %1–%2").arg(reference.number).arg(last.number);
            bool reported = false;
            // Both ends are looked at, so a range that lost both gives two findings over the same
            // span.
            for (const ItemReference *end : {&reference, &last}) {
                if (told.deletedItems.contains(end->start)) {
                    out.append(spanFinding(Rule::Reference, row, start, length,
                                           QStringLiteral("%1: пункт %2 удалён").arg(range).arg(end->number)));
                    reported = true;
                }
            }
            // Told only when neither end was deleted, as a deletion already explains the broken
            // range.
            if (!reported && told.reorderedRanges.contains(start)) {
                out.append(spanFinding(Rule::Reference, row, start, length,
                                       range + QStringLiteral(" нарушен: пункты переставлены")));
                reported = true;
            }
            if (reported) {
                // Passes over the range's second end, which the finding has covered. A range with
                // nothing told of it falls through, and its two ends are then judged singly like
                // other references.
                ++k;
                continue;
            }
        }
        const int number = reference.number;
        QString message;
        // Asked before the number is looked up: another item may carry the old number by now, and
        // the reference would then seem right.
        if (told.deletedItems.contains(reference.start))
            message = QStringLiteral("Ссылка на удалённый пункт (был п. %1)").arg(number);
        else if (!items.contains(number))
            message = QStringLiteral("Ссылка на п. %1: такого пункта нет").arg(number);
        else if (number == ownItem)
            message = QStringLiteral("Пункт ссылается сам на себя");
        if (!message.isEmpty())
            out.append(spanFinding(Rule::Reference, row, reference.start, reference.length, message));
    }
}

void checkHeading(const CheckInput &input, QVector<Finding> &out)
{
    QString message;
    // The state the heading should have, not the one it has; false only where an existing heading
    // is superfluous.
    bool wanted = true;
    if (input.requirementsMode && input.heading && !input.characteristicsOnSheet) {
        message = QStringLiteral("Заголовок «Технические требования» пишут, только когда на листе есть и "
                                 "техническая характеристика");
        wanted = false;
    } else if (input.requirementsMode && !input.heading && input.characteristicsOnSheet) {
        message = QStringLiteral("На листе есть техническая характеристика: над требованиями нужен заголовок "
                                 "«Технические требования»");
    } else if (!input.requirementsMode && !input.heading) {
        message = QStringLiteral("Над технической характеристикой нужен заголовок «Техническая характеристика»");
    }
    if (message.isEmpty())
        return;
    // No row and no span: the finding is about the list as a whole, and its row of -1 sorts it
    // before the others.
    Finding f = spanFinding(Rule::Heading, -1, 0, 0, message);
    f.heading = wanted;
    out.append(f);
}

}  // namespace

// Reads the text just as checkRowText does, so the positions it gives match those in a row's
// check.
QVector<ItemReference> itemReferencesOf(QStringView text)
{
    return referencesIn(text, designationsOf(text));
}

// The result depends on the text alone, so it stays valid wherever the row moves in the list, and
// checkList can be given it again while the text is unchanged.
RowTextCheck checkRowText(QStringView text)
{
    RowTextCheck part;
    // Found once and shared: numbersOf leaves out numbers inside these spans, and referencesIn
    // leaves out clauses tied to them.
    const auto designations = designationsOf(text);
    checkWords(text, -1, part.findings);
    checkNumbers(text, -1, numbersOf(text, designations), part.findings);
    checkBlanks(text, -1, part.findings);
    part.references = referencesIn(text, designations);
    part.blank = text.trimmed().isEmpty();
    return part;
}

// Checks each row's text anew and passes the results on. Use the other overload when they are
// already at hand.
QVector<Finding> checkList(const CheckInput &input)
{
    QVector<RowTextCheck> parts;
    parts.reserve(input.rows.size());
    for (const CheckRow &row : input.rows)
        parts.append(checkRowText(row.text));
    // The pointers are taken only after `parts` is filled, since an append could move its
    // elements. Reading it as const keeps the vector from detaching, which would move them too.
    QVector<const RowTextCheck *> partOf;
    partOf.reserve(parts.size());
    for (const RowTextCheck &part : std::as_const(parts))
        partOf.append(&part);
    return checkList(input, partOf);
}

// `parts` must hold one non-null pointer for each row, in the order of the rows, and what they
// point to must live through the call.
QVector<Finding> checkList(const CheckInput &input, const QVector<const RowTextCheck *> &parts)
{
    QVector<Finding> out;
    checkHeading(input, out);
    checkNumbering(input, out);

    const QVector<int> items = itemsOf(input);
    // Gathered from the whole list before the rows are checked, because a reference may point to
    // an item further down.
    QSet<int> existing;
    for (int item : items)
        if (item > 0)
            existing.insert(item);

    for (qsizetype r = 0; r < input.rows.size(); ++r) {
        const RowTextCheck &part = *parts.at(r);
        const int row = int(r);
        // A list of a single blank row is an empty list and not an empty item.
        if (input.rows.size() > 1 && part.blank)
            out.append(spanFinding(Rule::EmptyItem, row, 0, 0, QStringLiteral("Пустой пункт")));
        // A copy, so that the row's own result keeps its -1 and can be used again at another
        // place.
        for (Finding finding : part.findings) {
            finding.row = row;
            out.append(std::move(finding));
        }
        checkReferences(part.references, row, items[r], existing, input.rows[r], out);
    }

    // Stable, so findings at the same place keep the order they were added in: a numbering
    // finding, at start 0, comes before what the text checks found there.
    std::stable_sort(out.begin(), out.end(), [](const Finding &a, const Finding &b) {
        if (a.row != b.row)
            return a.row < b.row;
        return a.start < b.start;
    });
    return out;
}
