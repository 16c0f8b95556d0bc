#pragma once

// The five numeric settings Zarn works with, as the settings file gives them
// (see settings_file.h for the file itself).
struct Settings
{
    float insertOffsetX = 0;  // metres
    float insertOffsetY = 0;  // metres
    float paragraphIndent = 0;  // millimetres, may be negative
    float textIndent = 0;  // millimetres
    float numberPoint = 0;  // exactly 1 means a period after each number

    bool periodAfterNumber() const { return numberPoint == 1.0f; }
};
