#pragma once
// Help pages: one HTML file per help context, in the help folder beside the resource files
// (kelvo/resources/files/help). A window's help context names its page; the contents page
// and the page on using help are the query frame's "&Contents" and "&How to Use Help".

#include <string>
#include <string_view>

namespace kelvo::ui {

// "imp0803a" -> "imp0803a.html", "Tne:WinCla" -> "tne_wincla.html".
std::string helpPageFile(std::string_view context);
inline constexpr std::string_view kHelpContentsFile = "index.html";
inline constexpr std::string_view kHelpOnHelpFile = "ayuda.html";
inline constexpr std::string_view kHelpSearchFile = "buscar.html";

}  // namespace kelvo::ui
