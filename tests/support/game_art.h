#pragma once
// The game's own art on a real window, for a suite of pictures of its
// screens: the build's paks in place of the suite's own and the seven game
// fonts. A suite opens it once in SetUpTestSuite and closes it in
// TearDownTestSuite; each test's SetUp skips when it is not open.
#include <string>

namespace testsupport {

// Opens the test display's 800 x 600 window, the paks of `resources` and the
// fonts; false when no X server can start (nothing is then open).
bool OpenGameArt(const std::string& title, const std::string& resources);
// Frees the fonts, puts the suite's own paks back and shuts the window.
void CloseGameArt();
bool GameArtOpen();
// For a test's SetUp once it is open: "" when the window runs on the X11
// driver and all seven fonts loaded, else what is wrong.
std::string GameArtFault();

}  // namespace testsupport
