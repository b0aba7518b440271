#pragma once
// What the lists' Qt tests share: the offscreen application (made once for the test program,
// in QtSupport.cpp), turning the GUI loop until something holds, and finding a window.

#include <QString>
#include <QWidget>
#include <functional>

namespace kelvo::test {

// Turns the GUI loop until `done` holds; the bound only keeps a broken run from hanging.
bool spinUntil(const std::function<bool()>& done);
// The visible top-level window with that title; nullptr when none is.
QWidget* topLevel(const QString& title);

}  // namespace kelvo::test
