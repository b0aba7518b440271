/*
 * Maps each Kind to a fixed string literal through a switch with one case per enumerator, so a
 * Kind added to the enum needs a case here too.
 */
#include "platform/ui/Resource.h"

namespace kelvo::ui {

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Button:
      return "button";
    case Kind::Entry:
      return "entry";
    case Kind::Text:
      return "text";
    case Kind::Spin:
      return "spin";
    case Kind::Combo:
      return "combo";
    case Kind::String:
      return "string";
    case Kind::Prompt:
      return "prompt";
    case Kind::Label:
      return "label";
    case Kind::Group:
      return "group";
    case Kind::Box:
      return "box";
    case Kind::Line:
      return "line";
    case Kind::Image:
      return "image";
    case Kind::Panel:
      return "panel";
    case Kind::List:
      return "list";
    case Kind::Sheet:
      return "sheet";
    case Kind::Tab:
      return "tab";
    case Kind::Check:
      return "check";
    case Kind::Option:
      return "option";
    case Kind::Radio:
      return "radio";
    case Kind::Menu:
      return "menu";
    case Kind::Item:
      return "item";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  // Leaving out a default case lets compiler warnings point at a Kind without a name.
  return "?";
}

}  // namespace kelvo::ui
