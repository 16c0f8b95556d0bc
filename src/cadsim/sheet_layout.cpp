/*
 * Works out where a sheet's content lies without painting any of it. layOutSheet picks the sheet,
 * derives the frame from its size, then places notes and objects, and the resulting SheetLayout
 * answers lookups and hit tests from the stored boxes. A note or object carries a tight box for
 * picking and a wider one for painting, which feeds extent(). Selection flags are taken from the
 * model while placing, so a layout has to be rebuilt when the selection changes, not only when the
 * drawing does.
 */
#include "cadsim/sheet_layout.h"

#include "host/cad_host.h"

#include "cadsim/lettering.h"
#include "cadsim/note_layout.h"

#include <algorithm>

namespace {

// Rectangle from its lower left corner and its upper right one.
QRectF span(double left, double lower, double right, double upper)
{
    return QRectF(left, lower, right - left, upper - lower);
}

// In metres, from the frame's left and upper edges to the centre of the first fallback marker. It
// exceeds half a marker (0.003), so the marker stays inside the frame.
constexpr double MarkerInset = 0.008;

PlacedNote placeNote(const DrawingNote &note, const DrawingModel &model, const DrawingSheet &sheet,
                     const Lettering &lettering)
{
    PlacedNote placed;
    placed.name = note.name;
    placed.fullName = cad::fullNoteName(note.name, sheet.name);
    placed.selected = model.selection.contains(placed.fullName);
    placed.charHeight = model.charHeight;

    const double pitch = model.charHeight + model.lineSpacing;
    const double blank = lettering.width(QStringLiteral(" "), model.charHeight);
    const QVector<NoteLine> lines = layOutNoteText(note.text);
    // These values serve a note without lines: its box is one character height square, hanging
    // from the note's position, so that it can still be picked.
    double left = note.x;
    double right = note.x + model.charHeight;
    double lower = note.y - model.charHeight;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const NoteLine &line = lines.at(i);
        // The note's y is the upper edge of its first line's characters. With y 0.1, character
        // height 0.0035 and line spacing 0.0015 the baselines lie at 0.0965, 0.0915 and so on.
        const double baseline = note.y - model.charHeight - double(i) * pitch;
        double textStart = note.x + line.textIndentMm / 1000;
        double lineStart = textStart;
        if (!line.number.isEmpty()) {
            const double numberStart = note.x + line.numberIndentMm / 1000;
            placed.numbers.append({QPointF(numberStart, baseline), line.number});
            // Without a hanging indent the number would run into the text:
            // the text then follows the number after a blank.
            textStart = std::max(textStart, numberStart + lettering.width(line.number, model.charHeight) + blank);
            // A number at 5 mm, 6 mm wide and followed by a 2 mm blank, has by now pushed its text
            // from 10 mm to 13 mm, while the line still starts at 5 mm.
            lineStart = std::min(numberStart, textStart);
        }
        placed.texts.append({QPointF(textStart, baseline), line.text});
        // The first line replaces the starting values, which would otherwise stretch the box back
        // to the note's x even when all its lines are indented.
        if (i == 0) {
            left = lineStart;
            right = textStart;
        }
        left = std::min(left, lineStart);
        right = std::max(right, textStart + lettering.width(line.text, model.charHeight));
        lower = baseline - lettering.descent(model.charHeight);
    }
    placed.box = span(left, lower, right, note.y);
    // Glyphs may rise above the character height at which the box ends. That excess goes into the
    // drawn area only, so it does not widen what a click picks.
    const double above = lines.isEmpty() ? 0 : lettering.ascent(model.charHeight) - model.charHeight;
    const double margin = PlacedNote::HighlightMargin;
    placed.drawn = placed.box.adjusted(-margin, -margin, margin, above + margin);
    return placed;
}

}  // namespace

// A sheet of 0.420 by 0.297 gets a frame from (0.020, 0.005) to (0.415, 0.292) and a title block
// from (0.230, 0.005) to (0.415, 0.060), in the frame's lower right corner.
SheetFrame frameOfSheet(double width, double height)
{
    SheetFrame frame;
    frame.sheet = span(0, 0, width, height);
    const double right = width - SheetFrame::OtherMargin;
    frame.frame = span(SheetFrame::LeftMargin, SheetFrame::OtherMargin, right, height - SheetFrame::OtherMargin);
    frame.titleBlock = span(right - SheetFrame::TitleBlockWidth, SheetFrame::OtherMargin, right,
                            SheetFrame::OtherMargin + SheetFrame::TitleBlockHeight);
    return frame;
}

QRectF SheetLayout::extent() const
{
    QRectF all = frame.sheet;
    for (const PlacedNote &placed : notes)
        all = all.united(placed.drawn);
    for (const PlacedObject &placed : objects)
        all = all.united(placed.drawn);
    return all;
}

QString SheetLayout::itemAt(QPointF point) const
{
    // The search runs against paintSheet's order, which puts objects over notes; the two must be
    // changed together. Only the box counts, so a click on an object's label does not pick the
    // object.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it)
        if (it->box.contains(point))
            return it->fullName;
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        if (it->box.contains(point))
            return it->fullName;
    return {};
}

// Takes the plain name, not the full one, and gives the first match. The pointer leads into this
// layout's own vector, so it must not be kept past a rebuild.
const PlacedNote *SheetLayout::note(const QString &name) const
{
    for (const PlacedNote &placed : notes)
        if (placed.name == name)
            return &placed;
    return nullptr;
}

const PlacedObject *SheetLayout::object(const QString &name) const
{
    for (const PlacedObject &placed : objects)
        if (placed.name == name)
            return &placed;
    return nullptr;
}

SheetLayout layOutSheet(const DrawingModel &model, const Lettering &lettering, const QString &sheetName)
{
    SheetLayout layout;
    // Both early returns leave sheetName empty, which is what the view and renderSheet test before
    // drawing.
    if (!model.hasDocument)
        return layout;
    const DrawingSheet *sheet = model.findSheet(sheetName.isEmpty() ? model.currentSheet : sheetName);
    if (!sheet)
        return layout;
    layout.sheetName = sheet->name;
    layout.frame = frameOfSheet(sheet->width, sheet->height);

    for (const DrawingNote &note : sheet->notes)
        layout.notes.append(placeNote(note, model, *sheet, lettering));

    // Counts only objects without coordinates, so that placed ones leave no gaps in the marker
    // column.
    int unplaced = 0;
    for (const DrawingObject &object : sheet->objects) {
        PlacedObject placed;
        placed.name = object.name;
        placed.fullName = cad::fullNoteName(object.name, sheet->name);
        placed.kind = object.kind;
        placed.selected = model.selection.contains(placed.fullName);
        if (object.placed) {
            placed.centre = QPointF(object.x, object.y);
        } else {
            // bottom() is the upper edge, so subtracting moves down the sheet: in a frame ending
            // at 0.292 the centres lie at 0.284, 0.274 and so on.
            placed.centre = QPointF(layout.frame.frame.left() + MarkerInset,
                                    layout.frame.frame.bottom() - MarkerInset - unplaced * PlacedObject::MarkerPitch);
            ++unplaced;
        }
        const double half = PlacedObject::MarkerSize / 2;
        placed.box = span(placed.centre.x() - half, placed.centre.y() - half, placed.centre.x() + half,
                          placed.centre.y() + half);
        const double labelHeight = PlacedObject::LabelHeight;
        // Lowering the baseline by half the label height centres the letters on the marker.
        placed.label = {QPointF(placed.box.right() + PlacedObject::MarkerSize / 3, placed.centre.y() - labelHeight / 2),
                        placed.name};
        const double labelRight = placed.label.at.x() + lettering.width(placed.name, labelHeight);
        placed.drawn = placed.box.united(span(placed.label.at.x(), placed.label.at.y() - lettering.descent(labelHeight),
                                              labelRight, placed.label.at.y() + lettering.ascent(labelHeight)));
        layout.objects.append(placed);
    }
    return layout;
}
