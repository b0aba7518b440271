#pragma once
// `kelvo [--db URL] [--settings FILE]`: the desktop application. Opens the database (by
// default the demo database, made on first run), asks for the login, initialises the module
// with the host's own managers and offers its windows from the menus; KELVO:KILL once the
// last window thread has ended.

#include <string>
#include <vector>

namespace kelvo::host {

// Qt's own texts (standard buttons, file and print dialogs) in Spanish, from Qt's translations;
// false when they are not installed (the texts then stay in English).
bool installQtTranslations();

// `args` are the words after the program name. Returns the exit status.
int desktopMain(int argc, char** argv, const std::vector<std::string>& args);

// `kelvo script`: runs it (scriptMain) with Qt's offscreen platform underneath, which needs no
// display, so that a script can write a list's report as a PDF.
int scriptWithReports(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace kelvo::host
