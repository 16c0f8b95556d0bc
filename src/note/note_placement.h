#pragma once

#include "host/cad_host.h"
#include "store/settings.h"

#include <memory>

// Where a written note goes on the sheet, measured from the sheet's right and
// lower edges.
enum class PlacementCode : qint16 {
    Single = 0,  // one requirements note
    FirstOfTwo = 1,  // the first of two requirements notes
    SecondOfTwo = 2,  // the second of two requirements notes
    Characteristics = 3,  // a characteristics note, or its first of two
    CharacteristicsSecond = 4,  // the second of two characteristics notes
};

struct PlacementInput
{
    qint16 modeFlag = 0;
    bool align = false;  // "Выровнять": a requirements note is moved only when ticked
    bool heading = false;  // "Заголовок": room for the heading line above codes 0 and 1
    int rowCount = 0;  // n, all rows of the list
    int splitRow = 0;  // last row of the first note
    Settings settings;
};

struct Placement
{
    float x = 0;
    float y = 0;
};

// The position alone, in single precision as it is kept.
Placement computePlacement(PlacementCode placementCode, double sheetWidth, double linePitch,
                           const PlacementInput &input);

// Moves note to its place through the host; does nothing at all for a
// requirements note when align is off.
void PlaceNote(cad::Document &document, cad::Note &note, PlacementCode placementCode, const PlacementInput &input);
