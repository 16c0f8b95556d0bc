#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the seven row and symbol buttons, drawn in code so that the
// program needs no image files beside it.
enum class ButtonPicture {
    Plus,  // CmdAdd
    Minus,  // CmdDel
    ArrowDown,  // CmdDown
    ArrowUp,  // CmdUp
    Diameter,  // CmdDiam
    Degree,  // CmdDeg
    PlusMinus,  // CmdPM
};

constexpr int ButtonPictureSize = 16;

// 16 x 16, black strokes two pixels wide on a transparent ground.
QPixmap buttonPicture(ButtonPicture picture);

// The program's own 16 x 16 icon: blue glyphs on a white ground.
QIcon windowPicture();
