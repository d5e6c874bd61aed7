// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

// Everything the program takes from the desktop that a test must answer or observe.
// The Qt program, the command-line tool and the tests each install their own implementation.
namespace Platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No };

// Owner windows cross the core as opaque handles; only the Qt side knows they are QWidgets.
using Owner = void*;

struct FileDialogRequest {
    Owner owner = nullptr;
    std::string filter;  // "Description|pattern|Description|pattern"
    bool save = false;
    bool multiple = false;
    std::string initialFile;
    std::string initialFolder;
    std::string title;  // empty: the dialog's own title
    int filterIndex = 0;
};

// The installed printers: device names in the desktop's order, and the default one ("" when
// there is none).
struct Printers {
    std::vector<std::string> names;
    std::string defaultName;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // Caption is always the application's title. defaultButton is 1-based, as in the buttons'
    // order. helpContext 0 means no help topic.
    virtual Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                          int helpContext) = 0;
    virtual void Beep() = 0;
    // Returns the chosen path, or "" when cancelled. Writes the chosen filter index back.
    virtual std::string FileDialog(FileDialogRequest& request) = 0;
    // Returns the chosen colour (0xBBGGRR) or -1 when cancelled. customColors is read and,
    // on success, written back.
    virtual long PickColor(long initialColor, Owner owner, std::array<long, 16>& customColors) = 0;
    virtual void ShowHelp(int context) = 0;
    // Lets pending window events through; called by the engine once per fill step.
    virtual void YieldToUi() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual Printers InstalledPrinters() = 0;
};

// A platform without a desktop: every box gets its default button's answer, every dialog is
// cancelled, no printer is installed, and nothing is shown, sounded or yielded. Others override
// what they need.
class QuietPlatform : public IPlatform {
public:
    Answer MsgBox(const std::string&, Buttons buttons, Icon, int defaultButton, int) override;
    void Beep() override {}
    std::string FileDialog(FileDialogRequest&) override { return {}; }
    long PickColor(long, Owner, std::array<long, 16>&) override { return -1; }
    void ShowHelp(int) override {}
    void YieldToUi() override {}
    void SetBusyCursor(bool) override {}
    Printers InstalledPrinters() override { return {}; }
};

// The implementation in use. Never null: before any is installed, a console fallback answers
// every question with its default button.
IPlatform& Current();
// Installs an implementation (nullptr restores the console fallback). Returns the previous one.
IPlatform* Install(IPlatform* platform);

// Convenience wrappers over Current().
Answer MsgBox(const std::string& text, Buttons buttons, Icon icon, int defaultButton = 1,
              int helpContext = 0);
void Beep();

// The answer a box gives when its n-th button (1-based) is chosen.
Answer ButtonAnswer(Buttons buttons, int n);

extern const char* const AppTitle;

}  // namespace Platform
