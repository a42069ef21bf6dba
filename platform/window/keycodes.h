#pragma once
// The key codes of key events, of the key tables and of every key test in the
// game (Windows virtual-key numbers, which the settings and the game's key
// handling are written in). Letters and digits are their upper-case ASCII
// codes: 'A' to 'Z' and '0' to '9'.
namespace plat {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyLeftSystem = 91;  // the left Windows / Command key
inline constexpr int kKeyRightSystem = 92;
inline constexpr int kKeyF1 = 112;  // F1 to F24 follow on: kKeyF1 + n - 1
inline constexpr int kKeyF12 = 123;
inline constexpr int kKeyLeftShift = 160;
inline constexpr int kKeyRightShift = 161;
inline constexpr int kKeyLeftControl = 162;
inline constexpr int kKeyRightControl = 163;
inline constexpr int kKeyLeftAlt = 164;
inline constexpr int kKeyRightAlt = 165;
inline constexpr int kKeyEquals = 187;  // "=" and "+"
inline constexpr int kKeyMinus = 189;

// The size of the key tables: every code is below it.
inline constexpr int kKeyCodes = 256;

// The keys held down with another to change what it does (Shift, Ctrl, Alt
// and the system key, each side).
inline constexpr int kModifierKeys[] = {kKeyLeftShift, kKeyRightShift, kKeyLeftControl, kKeyRightControl,
                                        kKeyLeftAlt,   kKeyRightAlt,   kKeyLeftSystem,  kKeyRightSystem};

}  // namespace plat
