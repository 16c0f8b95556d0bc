/*
 * Turns a note's markup into drawn lines in one pass: the markup is cut at its line breaks, a tag
 * at the head of a line updates settings that live across the whole loop, and the line is then
 * emitted with indents and a number worked out from them. Because settings and count carry over,
 * the lines must be handled in order. Nothing is measured here, and the indents leave in
 * millimetres.
 */
#include "cadsim/note_layout.h"

#include <QLocale>
#include <QStringList>

namespace {

const QString TagStart = QStringLiteral("<PARA");
const QString NumberPlaceholder = QStringLiteral("$$");

struct ParagraphSettings
{
    double indentMm = 0;
    double firstIndentMm = 0;
    bool numbered = false;
    QString numberFormat = QStringLiteral("$$.");
};

// Empty lines are kept and the last line is added even without a break after it, so the result has
// at least one entry: "A\r\n\r\nB" gives "A", "" and "B".
QStringList splitLines(const QString &markup)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            line.append(c);
            continue;
        }
        lines.append(line);
        line.clear();
        // Only the opposite character completes a pair: "\n\r" is one break, "\n\n" is two.
        const QChar pair = c == QLatin1Char('\r') ? QLatin1Char('\n') : QLatin1Char('\r');
        if (i + 1 < markup.size() && markup.at(i + 1) == pair)
            ++i;
    }
    lines.append(line);
    return lines;
}

bool readMillimetres(QString value, double &into)
{
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(value, &ok);
    // A failed conversion yields 0, so writing it regardless would reset an inherited indent.
    if (ok)
        into = number;
    return ok;
}

QString drawnSymbols(QString text)
{
    text.replace(QStringLiteral("<MOD-PM>"), QStringLiteral("\u00B1"));
    text.replace(QStringLiteral("<MOD-DEG>"), QStringLiteral("\u00B0"));
    text.replace(QStringLiteral("<MOD-DIAM>"), QStringLiteral("\u2300"));
    return text;
}

}  // namespace

QVector<NoteLine> layOutNoteText(const QString &markup)
{
    QVector<NoteLine> drawn;
    // Without this an empty note would come out as one empty line.
    if (markup.isEmpty())
        return drawn;

    ParagraphSettings settings;
    // The host reads any file, not only Zarn's: a start of -2147483648, or
    // 2147483647 followed by more numbered lines, is counted on in 64 bits,
    // which no note can run past, and drawn as the number it comes to.
    qint64 count = 0;
    for (const QString &line : splitLines(markup)) {
        // A tag that is never closed fails the test below, so its line is drawn whole, tag
        // included.
        QString text = line;
        const qsizetype tagEnd = line.indexOf(QLatin1Char('>'));
        if (line.startsWith(TagStart) && tagEnd > 0) {
            text = line.mid(tagEnd + 1);
            const QStringList attributes
                = line.mid(TagStart.size(), tagEnd - TagStart.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &attribute : attributes) {
                const qsizetype equals = attribute.indexOf(QLatin1Char('='));
                if (equals < 0)
                    continue;
                const QString key = attribute.left(equals);
                const QString value = attribute.mid(equals + 1);
                if (key == QLatin1String("indent")) {
                    readMillimetres(value, settings.indentMm);
                } else if (key == QLatin1String("findent")) {
                    readMillimetres(value, settings.firstIndentMm);
                } else if (key == QLatin1String("number")) {
                    if (value == QLatin1String("on"))
                        settings.numbered = true;
                    else if (value == QLatin1String("off"))
                        settings.numbered = false;
                } else if (key == QLatin1String("nformat")) {
                    settings.numberFormat = value;
                } else if (key == QLatin1String("nstartNum")) {
                    bool ok = false;
                    const int start = value.toInt(&ok);
                    // One less than the start, because the count is raised before it is drawn:
                    // nstartNum=5 stores 4 and the paragraph shows 5. On an unnumbered paragraph
                    // the start waits for the next numbered one.
                    if (ok)
                        count = qint64(start) - 1;
                }
            }
        }

        NoteLine out;
        out.text = drawnSymbols(text);
        if (settings.numbered) {
            ++count;
            // The replacement works on a copy, as the format must keep its "$$" for the following
            // lines.
            out.number = QString(settings.numberFormat).replace(NumberPlaceholder, QString::number(count));
            // With indent 10 and findent -5 the number stands at 5 and the text at 10.
            out.numberIndentMm = settings.indentMm + settings.firstIndentMm;
            out.textIndentMm = settings.indentMm;
        } else {
            out.numberIndentMm = settings.indentMm + settings.firstIndentMm;
            out.textIndentMm = out.numberIndentMm;
        }
        drawn.append(out);
    }
    return drawn;
}
