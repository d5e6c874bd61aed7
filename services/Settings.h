// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

// The keys of the settings file, each once: section, key, default, range and meaning. Readers
// take a setting from here and convert its text themselves; the value is read from the file at
// every use, never kept. The help page of the settings lists the same table.
namespace Settings {

// The lowest and highest value the program offers or takes; a text has none.
struct Range {
    double min;
    double max;
    bool Any() const { return min > max; }
};
inline constexpr Range Text{1, 0};
inline constexpr Range Switch{0, 1};
inline constexpr Range Colour{0, 16777215};
constexpr Range Between(double min, double max) {
    return {min, max};
}

struct Setting {
    std::string_view section;
    std::string_view key;
    std::string_view fallback;  // the default, in the form the file holds it
    Range range;
    std::string_view meaning;  // in French, as the help page says it
};

// One line per setting: its name in the code, section, key, default, range, meaning.
// clang-format off
#define CORVANE_SETTINGS(X) \
    X(Color0, "Options", "Color_0", "16777215", Colour, "Fond de la fenêtre") \
    X(Color1, "Options", "Color_1", "65535", Colour, "Fond de la case sélectionnée") \
    X(Color2, "Options", "Color_2", "0", Colour, "Lignes du quadrillage") \
    X(Color3, "Options", "Color_3", "255", Colour, "Chiffre de valeur des cases verrouillées") \
    X(Color4, "Options", "Color_4", "0", Colour, "Chiffre de valeur des cases non verrouillées") \
    X(Color5, "Options", "Color_5", "255", Colour, "Chiffres d'aide verrouillés") \
    X(Color6, "Options", "Color_6", "0", Colour, "Chiffres de masque") \
    X(GridSize, "Options", "GridSize", "120", Between(20, 200), "Côté de la grille imprimée, en millimètres") \
    X(MarginTop, "Options", "MarginTop", "15", Between(0, 150), "Marge haute de la grille imprimée, en millimètres") \
    X(MarginLeft, "Options", "MarginLeft", "45", Between(0, 150), "Marge gauche de la grille imprimée, en millimètres") \
    X(LinesWidth, "Options", "LinesWidth", "0", Switch, "1 = imprimer chaque ligne de la grille d'un point de large") \
    X(NoSplash, "Options", "NoSplash", "0", Switch, "1 = ne pas afficher l'écran d'accueil au démarrage") \
    X(ConfigOnNew, "Options", "ConfigOnNew", "1", Switch, "État de la case Mode Initialisation des nouvelles grilles, sans autre effet") \
    X(LevelAsk, "Options", "LevelAsk", "0", Switch, "1 = créer les grilles au niveau retenu sans le demander") \
    X(RatedLevels, "Options", "RatedLevels", "0", Switch, "1 = choisir les grilles générées selon les techniques nécessaires") \
    X(LevelValue, "Options", "LevelValue", "5", Between(4, 7), "Niveau des grilles générées, 4 Difficile, 5 Moyen, 6 Facile, 7 Débutant") \
    X(ResolLoop, "Options", "ResolLoop", "0", Between(0, 8), "Tentatives de résolution avant confirmation, 0 pour 10, 1 pour 20, jusqu'à 8 pour 90") \
    X(NoAutoMasks, "Options", "NoAutoMasks", "0", Switch, "1 = chiffres d'aide manuels au démarrage") \
    X(GridHelpNone, "Options", "GridHelpNone", "0", Switch, "1 = chiffres d'aide cachés au démarrage") \
    X(Highlight, "Options", "Highlight", "1", Switch, "1 = teinter la ligne, la colonne et le bloc de la case active") \
    X(ShowConflicts, "Options", "ShowConflicts", "1", Switch, "1 = dessiner dans la couleur d'erreur les chiffres répétés dans une ligne, une colonne ou un bloc") \
    X(LastOpened, "Files", "LastOpened", "", Text, "Dossier de la dernière grille ouverte") \
    X(LastSaved, "Files", "LastSaved", "", Text, "Dossier de la dernière grille enregistrée sous un nouveau nom") \
    X(Printer, "Impression", "Printer", "", Text, "Imprimante choisie en dernier, vide pour l'imprimante par défaut") \
    X(Orientation, "Impression", "Orientation", "0", Switch, "1 = paysage, 0 = portrait") \
    X(BlackAndWhite, "Impression", "Noir&Blanc", "0", Switch, "1 = imprimer en noir et blanc")
// clang-format on

#define CORVANE_SETTING_CONSTANT(name, ...) inline constexpr Setting name{__VA_ARGS__};
CORVANE_SETTINGS(CORVANE_SETTING_CONSTANT)
#undef CORVANE_SETTING_CONSTANT

#define CORVANE_SETTING_ENTRY(name, ...) name,
inline constexpr Setting All[] = {CORVANE_SETTINGS(CORVANE_SETTING_ENTRY)};
#undef CORVANE_SETTING_ENTRY

// The seven colour slots, in slot order.
inline constexpr std::array<Setting, 7> ColorSlots{Color0, Color1, Color2, Color3,
                                                   Color4, Color5, Color6};

// A section of numbered keys, "first" to "last".
struct NumberedSection {
    std::string_view section;
    int first;
    int last;
    std::string_view meaning;
};
inline constexpr NumberedSection CustomColors{
    "CustomColors", 0, 15,
    "Les seize couleurs personnalisées de la fenêtre de choix des couleurs, une clé par "
    "couleur qui diffère du blanc"};
inline constexpr NumberedSection RecentFiles{
    "MRU", 1, 9, "Les fichiers récents du menu Fichier, 1 le plus récent, réécrits à la sortie"};
inline constexpr NumberedSection AllNumbered[] = {CustomColors, RecentFiles};

// The stored text, or the setting's default.
std::string Read(const Setting& setting);
// The stored text, or a default that the reader decides itself (a dialog's design value).
std::string Read(const Setting& setting, const std::string& fallback);
void Write(const Setting& setting, const std::string& value);

std::string Read(const NumberedSection& section, int index, const std::string& fallback);
void Write(const NumberedSection& section, int index, const std::string& value);
void Delete(const NumberedSection& section, int index);

// The number a default holds ("5" is 5); 0 for a text.
constexpr long DefaultNumber(const Setting& setting) {
    long n = 0;
    for (char c : setting.fallback)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

// "de 20 à 200", "0 ou 1", "texte": what the help page says of the range.
std::string RangeText(const Range& range);

}  // namespace Settings
