// Message boxes: a text (byte 13 breaks the line) in a dialog titled by its kind, with any of
// the buttons Yes, No, OK and Cancel, answering the command of the button chosen (Esc: Cancel).
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/geometry.h"

namespace talvo::tui {

enum class MessageKind { warning, error, information, confirmation };

inline constexpr unsigned kButtonYes = 0x0100;
inline constexpr unsigned kButtonNo = 0x0200;
inline constexpr unsigned kButtonOK = 0x0400;
inline constexpr unsigned kButtonCancel = 0x0800;

// Centred on the desktop, 40 columns by 9 rows, or taller for a text of more than four lines.
std::uint16_t messageBox(std::string_view text, MessageKind kind, unsigned buttons);
// In a rectangle of the desktop's coordinates.
std::uint16_t messageBoxRect(const Rect& bounds, std::string_view text, MessageKind kind,
                             unsigned buttons);
// The title of a kind: "Warning", "Error", "Information", "Confirm".
const char* messageTitle(MessageKind kind);

}  // namespace talvo::tui
