/*
 * Builds menu buttons whose pictures show an on or off state, and opens web pages. The Add
 * functions choose the pictures when a button is created; the Reload functions swap them later
 * through Reload, which also restores name and sounds. The state itself is passed in on each call,
 * so the caller must reload after changing it.
 */
#include "core/button_helpers.h"

#include "common/stringhelpers.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/shutdown.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "ui/button.h"
#include "ui/menu.h"

std::string QuillmereWebsiteURL = "https://www.quillmere-games.example/go?f=tarnwick-menu&t=home";

namespace {

// Raises only a to z; other bytes pass unchanged, whatever the locale.
std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Loads new pictures into a button of the menu, keeping its name and giving
// it the menu's sounds (a load leaves the button without any).
void Reload(TMenu& menu, TButton& button, const std::string& image, const std::string& mouseOverImage) {
  // Copied before the load and put back in capitals afterwards, the form qmReloadRadioButtons
  // compares with.
  const std::string old = button.name;
  button.Load(image, mouseOverImage, "", "", 0, 0, 1);
  button.name = Upper(old);
  button.SoundMouseOver = menu.SoundMouseOver;
  button.SoundClick = menu.SoundClick;
}

}  // namespace

std::shared_ptr<TButton> qmMakeButton(const std::string& image, const std::string& mouseOverImage, int frameWidth,
                                      int frameHeight, int frames) {
  auto button = std::make_shared<TButton>();
  button->UseMenuPath = 1;
  button->Load(image, mouseOverImage, "", "", frameWidth, frameHeight, frames);
  button->CentreX(ScreenWidth / 2);
  button->SoundMouseOver = sounds.Find("buttonMO");
  button->SoundClick = sounds.Find("buttonclick");
  return button;
}

int qmAddCheckButton(TMenu& menu, int checked, const std::string& name) {
  // Only the picture gets the "On" suffix. The button's name is the same in both states, so
  // qmReloadCheckButton can build either picture name from it.
  menu.AddQuick(checked ? name + "On" : name, name);
  return 0;
}

int qmAddCheckButtonV2(TMenu& menu, int checked, const std::string& name) {
  menu.AddQuick(checked ? "checkOn" : "check", name);
  return 0;
}

int qmReloadCheckButton(TMenu& menu, TButton& button, int checked) {
  const std::string old = button.name;
  if (checked)
    Reload(menu, button, old + "On", old + "OnMO");
  else
    Reload(menu, button, old, old + "MO");
  return 0;
}

int qmReloadCheckButtonV2(TMenu& menu, TButton& button, int checked) {
  if (checked)
    Reload(menu, button, "checkOn", "checkOnMO");
  else
    Reload(menu, button, "check", "checkMO");
  return 0;
}

int qmAddRadioButton(TMenu& menu, const std::string& name, const std::string& selectedName, int onMouseOver) {
  // When onMouseOver is 0, the selected button shares the plain "MO" picture, so no "OnMO" picture
  // is needed.
  if (name == selectedName)
    menu.AddNew(name + "On", onMouseOver ? name + "OnMO" : name + "MO", name, 0, 0, 1);
  else
    menu.AddNew(name, name + "MO", name, 0, 0, 1);
  return 0;
}

int qmReloadRadioButtons(TMenu& menu, const std::string& selectedName, int onMouseOver) {
  // Only selectedName is raised here. Button names are compared as they stand, so they must
  // already be in capitals to match.
  const std::string selected = Upper(selectedName);
  for (const auto& button : menu.Items) {
    if (!button) continue;
    const std::string old = button->name;
    if (selected == old)
      Reload(menu, *button, old + "On", onMouseOver ? old + "OnMO" : old + "MO");
    else
      Reload(menu, *button, old, old + "MO");
  }
  return 0;
}

int qmOpenURL(const std::string& url) {
  // Read once before the display closes, so both tests below agree; without a Game object the
  // program counts as windowed. Shutdown comes last because the address must be handed over before
  // the program ends.
  const bool fullScreen = Game && Game->FullScreen;
  if (fullScreen) plat::CloseGraphics();
  plat::OpenURL(url);
  if (fullScreen) Shutdown();
  return 0;
}

int qmOpenInstallationUrl(int firstRun) {
  if (firstRun == 0) return 0;
  // The display is not reopened here, so after a full-screen first run the caller continues with
  // it closed.
  if (Game && Game->FullScreen) plat::CloseGraphics();
  plat::OpenURL(InstallationURL);
  return 0;
}

int qmOpenQuillmereWebsite() { return qmOpenURL(QuillmereWebsiteURL); }
