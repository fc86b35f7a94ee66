/*
 * Maps each glyph to a constant vector path and has the shared icon helper turn that path into a
 * QIcon in the wanted colour. Nothing is cached here, so each call builds its icon anew.
 */
#include "taskicons.h"

#include "ui/icons.h"

namespace taskicons {
namespace {
// The switch has no default label, so a compiler with switch warnings enabled can point out a new
// Glyph that lacks a path. The returned pointers refer to string literals and stay valid for the
// whole run.
const char* pathOf(Glyph glyph) {
    switch (glyph) {
    case Glyph::SwapVertical: return "M16 17.01V10h-2v7.01h-3L15 21l4-3.99h-3zM9 3L5 6.99h3V14h2V6.99h3L9 3z";
    case Glyph::Reorder: return "M3 15h18v-2H3v2zm0 4h18v-2H3v2zm0-8h18V9H3v2zm0-6v2h18V5H3z";
    case Glyph::Palette:
        // Adjacent literals are joined with nothing between them, so a space at the end of a piece
        // matters. Here ".99 " is followed by "0-.83"; without that space the two numbers would
        // run together as ".990".
        return "M12 3c-4.97 0-9 4.03-9 9s4.03 9 9 9c.83 0 1.5-.67 1.5-1.5 0-.39-.15-.74-.39-1.01-.23-.26-.38-.61-.38-.99 "
               "0-.83.67-1.5 1.5-1.5H16c2.76 0 5-2.24 5-5 0-4.42-4.03-8-9-8zm-5.5 9c-.83 0-1.5-.67-1.5-1.5S5.67 9 6.5 9 8 "
               "9.67 8 10.5 7.33 12 6.5 12zm3-4C8.67 8 8 7.33 8 6.5S8.67 5 9.5 5s1.5.67 1.5 1.5S10.33 8 9.5 8zm5 0c-.83 "
               "0-1.5-.67-1.5-1.5S13.67 5 14.5 5s1.5.67 1.5 1.5S15.33 8 14.5 8zm3 4c-.83 0-1.5-.67-1.5-1.5S16.67 9 17.5 9s1.5"
               ".67 1.5 1.5-.67 1.5-1.5 1.5z";
    case Glyph::Add: return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
    case Glyph::Edit:
        return "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02"
               "-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
    case Glyph::Delete: return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
    case Glyph::Star: return "M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z";
    case Glyph::StarOutline:
        return "M22 9.24l-7.19-.62L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21 12 17.27 18.18 21l-1.63-7.03L22 9.24zM12 15.4l"
               "-3.76 2.27 1-4.28-3.32-2.88 4.38-.38L12 6.1l1.71 4.04 4.38.38-3.32 2.88 1 4.28L12 15.4z";
    case Glyph::Pin:
        return "M16 9V4h1c.55 0 1-.45 1-1s-.45-1-1-1H7c-.55 0-1 .45-1 1s.45 1 1 1h1v5c0 1.66-1.34 3-3 3v2h5.97v7l1 1 1-1v-7H19"
               "v-2c-1.66 0-3-1.34-3-3z";
    case Glyph::PinOutline:
        return "M14 4v5c0 1.12.37 2.16 1 3H9c.65-.86 1-1.9 1-3V4h4m3-2H7c-.55 0-1 .45-1 1s.45 1 1 1h1v5c0 1.66-1.34 3-3 3v2h5"
               ".97v7l1 1 1-1v-7H19v-2c-1.66 0-3-1.34-3-3V4h1c.55 0 1-.45 1-1s-.45-1-1-1z";
    case Glyph::DragHandle: return "M20 9H4v2h16V9zM4 15h16v-2H4v2z";
    case Glyph::Lock:
        return "M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V10c0-1.1-.9"
               "-2-2-2zm-6 9c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 2zm3.1-9H8.9V6c0-1.71 1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 "
               "3.1 3.1v2z";
    case Glyph::Save:
        return "M17 3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V7l-4-4zm-5 16c-1.66 0-3-1.34-3-3s1.34-3 3-3 3 "
               "1.34 3 3-1.34 3-3 3zm3-10H5V5h10v4z";
    case Glyph::ExpandMore: return "M16.59 8.59L12 13.17 7.41 8.59 6 10l6 6 6-6z";
    case Glyph::ExpandLess: return "M12 8l-6 6 1.41 1.41L12 10.83l4.59 4.58L18 14z";
    }
    // Reached only with a value outside the enumerators, such as a cast integer. It gives an empty
    // path, not a null pointer.
    return "";
}
}  // namespace

// Latin-1 is enough for the conversion because the paths hold only ASCII letters, digits, signs
// and spaces.
QIcon icon(Glyph glyph, const QColor& color) { return icons::fromPath(QString::fromLatin1(pathOf(glyph)), color); }
}  // namespace taskicons
