// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The preferences dialog: four pages under the tab strip, loaded from section "Options" when
// it is created and written back by "Ok". The caller owns it and shows it modally; "Ok" and
// "Annuler" close it (done()), and the caller destroys it after.
class wOptions : public QDialog {
    Q_OBJECT
public:
    // Whether a value the load cannot read is reported at once (the dialog the user opens) or
    // kept for the caller (the first start, which reports each fault once itself).
    enum class LoadReport { Show, Keep };
    // Form_Load: builds the pages and reads every value.
    explicit wOptions(QWidget* owner = nullptr, LoadReport report = LoadReport::Show);

    // A load kept (LoadReport::Keep) that stopped on a value: the error number and the key
    // being read; 0 and "" when the load completed.
    long LoadFailure() const { return mLoadFailure; }
    const std::string& LoadFailedKey() const { return mLoadFailedKey; }

    // The help context of the page in view (210, 220, 230 or 240), also held in the dynamic
    // property "helpContext" of the dialog for an F1 handler outside it.
    int HelpContext() const { return mHelpContext; }

    // The colour of swatch 0..6.
    long SwatchColor(int index) const;

    QTabWidget* tbsOnglets = nullptr;
    // Pages 1 "Divers" .. 4 "Niveau"; 0 is a hidden template with no tab.
    std::array<QFrame*, 5> frmPages{};

    // "Divers".
    QCheckBox* chkConfigOnNew = nullptr;
    QCheckBox* chkLinesWidth = nullptr;
    QCheckBox* chkNoSplash = nullptr;

    // "Couleurs": swatch and caption of each slot (slot 5 hidden), and the change mark.
    std::array<QLabel*, 7> lblColors{};
    std::array<QLabel*, 7> lblColorCaptions{};
    QCheckBox* chkColorChanged = nullptr;

    // "Impression".
    QLineEdit* txtGridSize = nullptr;
    QLineEdit* txtMarginTop = nullptr;
    QLineEdit* txtMarginLeft = nullptr;

    // "Niveau". The check box's caption is the wrapping label beside it.
    QCheckBox* chkLevelAsk = nullptr;
    QLabel* lblLevelAsk = nullptr;
    // Elements 4 "Difficile" .. 7 "Débutant"; 0..3 unused.
    std::array<QRadioButton*, 8> optLevelValue{};
    QComboBox* cboResolLoop = nullptr;
    // "RatedLevels": a level is a band of the techniques a puzzle needs.
    QCheckBox* chkRatedLevels = nullptr;

    // 1 "Ok", 0 "Annuler".
    std::array<QPushButton*, 2> cmdCommands{};

    // What "Ok" writes, without its range check: the first start stores every default this way,
    // and keeps a print number it found out of range for printing to report.
    void WriteSettings();

public slots:
    void cmdCommands_Click(int index);
    void tbsOnglets_Click();
    void lblColors_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // The frame of every page, then one builder a page.
    void BuildPages();
    void BuildMiscPage(QFrame* page);
    void BuildColorsPage(QFrame* page);
    void BuildPrintPage(QFrame* page);
    void BuildLevelPage(QFrame* page);
    void Form_Load();
    void SetSwatchColor(int index, long color);
    void RepaintGrids();
    // False, after telling which and showing it, when a print field holds a number outside the
    // range printing accepts.
    bool PrintFieldsInRange();

    // The body of Form_Load; mReading names the key it reads.
    void ReadSettings();

    std::array<long, 7> mSwatch{};
    int mHelpContext = 0;
    LoadReport mLoadReport = LoadReport::Show;
    // The three print texts as read and as shown: an unchanged one is written back as read.
    std::array<std::string, 3> mStoredTexts;
    std::array<QString, 3> mShownTexts;
    std::string mReading;
    long mLoadFailure = 0;
    std::string mLoadFailedKey;
};
