#pragma once
// Image buttons the game's way: a free-standing button with the standard
// sounds, check boxes and radio buttons whose pictures follow a state the
// caller keeps (B / B + "MO" off, B + "On" / B + "OnMO" on), and the web
// links (opened through the platform, never through a shell).
#include <memory>
#include <string>

class TButton;
class TMenu;

// The maker's home page (a redirect page: "f" names the product and the
// link's place, "t" the target page).
extern std::string QuillmereWebsiteURL;

// A button from the menus folder, not in any menu, with the bank sounds
// "buttonMO" and "buttonclick"; centred across the screen at y 400.
std::shared_ptr<TButton> qmMakeButton(const std::string& image, const std::string& mouseOverImage, int frameWidth,
                                      int frameHeight, int frames);
int qmAddCheckButton(TMenu& menu, int checked, const std::string& name);
// The shared pictures "check" / "checkOn" whatever the name.
int qmAddCheckButtonV2(TMenu& menu, int checked, const std::string& name);
int qmReloadCheckButton(TMenu& menu, TButton& button, int checked);
int qmReloadCheckButtonV2(TMenu& menu, TButton& button, int checked);
// Selected when name equals selectedName exactly.
int qmAddRadioButton(TMenu& menu, const std::string& name, const std::string& selectedName, int onMouseOver);
// Every button of the menu whose name matches selectedName (in any case)
// shows its "On" pictures, the others their plain ones.
int qmReloadRadioButtons(TMenu& menu, const std::string& selectedName, int onMouseOver);

// Opens the address; in full screen the display closes first and the program
// ends instead of returning.
int qmOpenURL(const std::string& url);
// Opens the getting-started page (InstallationURL) when firstRun is set,
// leaving full screen first. Never ends the program.
int qmOpenInstallationUrl(int firstRun);
int qmOpenQuillmereWebsite();
