/*
 * Works out where a note goes on the sheet and moves its annotation there. PlaceNote asks the host
 * for the line pitch and the sheet width, passes them to computePlacement, which makes no host
 * calls, and moves the annotation only once both coordinates prove finite. Lengths are in metres,
 * and y grows with the number of lines.
 */
#include "note/note_placement.h"

#include "core/zarn_error.h"

#include <cmath>

Placement computePlacement(PlacementCode placementCode, double sheetWidth, double linePitch,
                           const PlacementInput &input)
{
    const double n = input.rowCount;
    const double offsetX = input.settings.insertOffsetX;
    const double offsetY = input.settings.insertOffsetY;
    double x = 0;
    double y = 0;
    switch (placementCode) {
    case PlacementCode::Single:
        x = sheetWidth - 0.185 + offsetX;
        y = n * linePitch + 0.082 + offsetY;
        break;
    case PlacementCode::FirstOfTwo:
        x = sheetWidth - 0.185 + offsetX;
        // The first part counts only the rows up to the split, where the other cases use the full
        // row count.
        y = input.splitRow * linePitch + 0.082 + offsetY;
        break;
    case PlacementCode::SecondOfTwo:
        x = sheetWidth - 0.37 + offsetX;
        y = n * linePitch + 0.01 + offsetY;
        break;
    case PlacementCode::Characteristics:
        // Characteristics go beyond the sheet's width, and the insertion offsets from the settings
        // do not apply to them.
        x = sheetWidth + 0.01;
        y = n * linePitch + 0.082;
        break;
    case PlacementCode::CharacteristicsSecond:
        x = sheetWidth + 0.2;
        y = n * linePitch + 0.082;
        break;
    }
    // With a sheet 0.42 wide, 10 rows, a pitch of 0.005 and no offsets, Single gives x 0.235 and y
    // 0.132. A heading adds one more line, making y 0.137.
    Placement p {float(x), float(y)};
    if (input.heading && (placementCode == PlacementCode::Single || placementCode == PlacementCode::FirstOfTwo))
        p.y = float(p.y + linePitch);
    return p;
}

void PlaceNote(cad::Document &document, cad::Note &note, PlacementCode placementCode, const PlacementInput &input)
{
    // The align setting matters for requirements only; characteristics are placed whatever it
    // says. Returning here leaves the note untouched, before any host call.
    if (input.modeFlag == 0 && !input.align)
        return;
    const auto [charHeight, lineSpacing] = document.NoteLinePitch();
    const double linePitch = charHeight + lineSpacing;
    note.PrepareNote(0, 0);
    note.PrepareNote(0, 0);
    const std::shared_ptr<cad::Annotation> annotation = note.NoteAnnotation();
    const QVector<double> values = document.GetCurrentSheet()->SheetValues();
    // The width is the sixth value, so a shorter answer has to be refused before it is read.
    if (values.size() < 6)
        throw ZarnError(QStringLiteral("SOLIDWORKS не сообщил ширину листа: заметку не разместить."));
    const double sheetWidth = values.at(5);
    const Placement p = computePlacement(placementCode, sheetWidth, linePitch, input);
    // The host takes any number; a place that is no number would put the note
    // nowhere, or write a drawing the host cannot open again.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw ZarnError(QStringLiteral("Заметку не разместить: ее место на листе не вычисляется (ширина листа %1 м, "
                                       "шаг строк %2 м, коррекция точки вставки %3 и %4 м). Проверьте лист и формат "
                                       "заметки в SOLIDWORKS и настройки Zarn.")
                            .arg(QString::number(sheetWidth), QString::number(linePitch),
                                 QString::number(double(input.settings.insertOffsetX)),
                                 QString::number(double(input.settings.insertOffsetY))));
    annotation->PrepareAnnotation(0, 0, -1, -1, 0, 0);
    annotation->MoveAnnotation(p.x, p.y, 0);
}
