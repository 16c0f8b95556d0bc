#pragma once

#include <QString>
#include <QVector>

// How the stand-in host reads a note's text markup for drawing: one drawn line
// a paragraph, each with its indents and its automatic number. The rules are
// the host's own, written from the markup and not from Zarn's reader or
// writer, so that a fault on either side shows against the other.
//
// - Lines end at CR, LF, CR LF or LF CR (a pair is one break).
// - A line that opens with "<PARA" carries a tag up to its first ">"; the
//   attributes it names (indent, findent, number, nformat) change the
//   paragraph settings, the ones it leaves out keep those of the line above.
//   A line without a tag keeps them all. A note starts at indent 0, findent 0,
//   numbering off, format "$$.".
// - "number=on" paragraphs are counted from 1; "number=off" ones neither count
//   nor end the count. "nstartNum=k" on a tag makes that paragraph number k
//   (k a whole number that fits an int, else the tag's start changes
//   nothing); the count goes on past the greatest int.
// - The number is the format with "$$" replaced by the count; it stands at
//   indent + findent and the text at indent (the hanging indent). An
//   unnumbered paragraph's text starts at indent + findent.
// - "<MOD-PM>", "<MOD-DEG>" and "<MOD-DIAM>" in the text draw as ±, ° and ⌀.
// - Indents are millimetres; a decimal comma is read like a point, since the
//   writer uses the user's regional separator. A value that is not a number
//   leaves the setting as it was, as a tag the host cannot read changes
//   nothing.
struct NoteLine
{
    // Empty on an unnumbered paragraph.
    QString number;
    double numberIndentMm = 0;
    double textIndentMm = 0;
    QString text;

    bool operator==(const NoteLine &) const = default;
};

QVector<NoteLine> layOutNoteText(const QString &markup);
