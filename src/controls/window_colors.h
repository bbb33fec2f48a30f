#pragma once
// Window colours as the windows name them: a plain colour is 0x00BBGGRR (red in the low byte); a system colour
// has the top byte 0xFF and the system colour index in the low byte, and the front end takes it from the
// desktop's palette.  kClDefault leaves a control in the look its kind has by default.

namespace orvane {

inline constexpr unsigned kClDefault = 0x20000040u;
inline constexpr unsigned kSystemColorFlag = 0xFF000000u;

inline constexpr unsigned clScrollBar = kSystemColorFlag | 0u;  // the scroll bars' track
inline constexpr unsigned clBtnFace = kSystemColorFlag | 15u;   // faces of buttons and panels
inline constexpr unsigned clWindow = kSystemColorFlag | 5u;     // the background of edits, lists and memos
inline constexpr unsigned clSilver = 0x00C0C0C0u;

inline constexpr bool IsSystemColor(unsigned color) { return (color & 0xFF000000u) == kSystemColorFlag; }
inline constexpr unsigned SystemColorIndex(unsigned color) { return color & 0xFFu; }

}  // namespace orvane
