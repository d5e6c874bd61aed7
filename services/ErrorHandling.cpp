// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ErrorHandling.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "services/Platform.h"

namespace ErrorHandling {

// The base class is initialised before the members, so the text is chosen once for each. An empty
// description takes the catalogue's text in both, which keeps what() and Description() equal.
AppError::AppError(long number, const std::string& description)
    : std::runtime_error(description.empty() ? ErrorDescription(number) : description),
      number_(number),
      description_(description.empty() ? ErrorDescription(number) : description) {}

void Raise(long number, const std::string& description) {
    throw AppError(number, description);
}

std::string ErrorDescription(long number) {
    static const std::map<long, std::string> catalogue = {
        {3, "Return sans GoSub"},
        {5, "Argument ou appel de procédure incorrect"},
        {6, "Dépassement de capacité"},
        {7, "Mémoire insuffisante"},
        {9, "L'indice n'appartient pas à la sélection"},
        {11, "Division par zéro"},
        {13, "Type incompatible"},
        {51, "Erreur interne"},
        {52, "Nom ou numéro de fichier incorrect"},
        {53, "Fichier introuvable"},
        {55, "Fichier déjà ouvert"},
        {57, "Erreur d'entrée/sortie de périphérique"},
        {58, "Ce fichier existe déjà"},
        {61, "Disque plein"},
        {62, "L'entrée dépasse la fin de fichier"},
        {70, "Permission refusée"},
        {71, "Disque non prêt"},
        {75, "Erreur d'accès chemin/fichier"},
        {76, "Chemin introuvable"},
        {91, "Variable objet ou variable bloc With non définie"},
        {94, "Utilisation incorrecte de Null"},
        {380, "Valeur de propriété non valide"},
        {482, "Erreur d'imprimante"},
    };
    // Numbers absent from the table, such as errCellNotBound, get the generic text below.
    auto it = catalogue.find(number);
    if (it != catalogue.end()) return it->second;
    return "Erreur définie par l'application ou par l'objet";
}

// Splits where at its first full stop, then at the first underscore after it. "Main.Grid_Click"
// gives module Main, object Grid, event Click; "Main.Load" gives module Main, function Load; a
// name without a full stop is shown whole as the module.
std::string BuildErrorMessage(const std::string& where, long number) {
    const std::string crlf = "\r\n";
    std::string text = "Error Nr " + std::to_string(number) + " : " + ErrorDescription(number) +
                       crlf + crlf + "Module : ";
    const auto dot = where.find('.');
    if (dot == std::string::npos) return text + where;
    const auto underscore = where.find('_', dot + 1);
    text += where.substr(0, dot) + crlf;
    if (underscore == std::string::npos) return text + "Function : " + where.substr(dot + 1);
    return text + "Object : " + where.substr(dot + 1, underscore - dot - 1) + crlf +
           "Event : " + where.substr(underscore + 1);
}

void ReportError(const std::string& where, long number) {
    // Done before the box, which waits for the user: the other way round, the pointer would stay
    // busy while the box is open.
    Platform::Current().SetBusyCursor(false);
    Platform::MsgBox(BuildErrorMessage(where, number), Platform::Buttons::OK,
                     Platform::Icon::Critical, 1, 0);
}

namespace {

long FromErrorCode(const std::error_code& code) {
    // Only system codes are errno values; a stream failure's code 1 is no EPERM.
    const std::error_condition condition = code.default_error_condition();
    // System error codes convert to the generic category and go on to the switch. Stream failures
    // keep their own category and become a path or file access error.
    if (condition.category() != std::generic_category()) return errPathFileAccess;
    switch (static_cast<std::errc>(condition.value())) {
        case std::errc::no_such_file_or_directory:
            return errFileNotFound;
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
        case std::errc::read_only_file_system:
            return errPermissionDenied;
        case std::errc::no_space_on_device:
            return errDiskFull;
        // Other system errors, ENOTDIR for one, share the general access number.
        default:
            return errPathFileAccess;
    }
}

}  // namespace

// Tries the known exception types in turn. AppError keeps the number it was raised with. Standard
// exceptions are translated: an at() outside its range throws out_of_range and becomes 9, a failed
// allocation becomes 7.
long NumberOf(const std::exception& e) {
    if (auto* app = dynamic_cast<const AppError*>(&e)) return app->Number();
    if (auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        return FromErrorCode(fs->code());
    // Stream failures arrive here too, because ios_base::failure derives from system_error;
    // FromErrorCode sorts them out by category.
    if (auto* sys = dynamic_cast<const std::system_error*>(&e)) return FromErrorCode(sys->code());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return errOutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e)) return errIndexOutOfRange;
    if (dynamic_cast<const std::invalid_argument*>(&e)) return errInvalidArgument;
    if (dynamic_cast<const std::overflow_error*>(&e)) return errOverflow;
    // Any other exception type counts as an internal error, so a caller always gets a number to
    // report.
    return errInternal;
}

}  // namespace ErrorHandling
