/*
 * Reports errors and notices to the person and remembers the last one, together with a stack of
 * procedure names that tells where it arose. Both kinds of report are recorded through Status()
 * before Show displays them. Status() picks either one shared object or the calling thread's own.
 */
#include "platform/classlib/ErrorClass.h"

#include "platform/classlib/Level.h"
#include "platform/db/ReadGroup.h"
#include "platform/ui/Backend.h"

namespace kelvo::classlib {

// The flag set here is how Init recognises a thread's own status. The reference must not outlive
// the thread.
ErrorStatusClass& ErrorStatusClass::ForThread() {
  thread_local ErrorStatusClass status;
  status.perThread_ = true;
  return status;
}

void ErrorStatusClass::PushProcedure(std::string_view name) { procedures_.emplace_back(name); }

void ErrorStatusClass::PopProcedure() {
  if (!procedures_.empty()) procedures_.pop_back();
}

std::string ErrorStatusClass::Procedure() const { return procedures_.empty() ? std::string() : procedures_.back(); }

void ErrorStatusClass::Record(std::string_view message, std::string_view table, int level) {
  lastMessage_ = message;
  lastTable_ = table;
  lastLevel_ = level;
  ++reports_;
}

// A thread's own status is stored as null, not as its address; otherwise other threads would write
// to the caller's object, which ends with the caller's thread.
void ErrorClass::Init(ErrorStatusClass& status) { shared_ = status.PerThread() ? nullptr : &status; }

void ErrorClass::Kill() { shared_ = nullptr; }

ErrorStatusClass& ErrorClass::Status() const { return shared_ ? *shared_ : ErrorStatusClass::ForThread(); }

void ErrorClass::SetProcedureName(std::string_view name) { Status().PushProcedure(name); }

void ErrorClass::SetProcedureName() { Status().PopProcedure(); }

std::string ErrorClass::GetProcedureName() const { return Status().Procedure(); }

// The level returned is Level::Fatal whatever the cause, so callers stop even for a row that was
// merely not found.
int ErrorClass::TakeFileError(std::string_view text, std::string_view table) {
  std::string message = "Error en la tabla ";
  message += table.empty() ? std::string_view("(sin nombre)") : table;
  message += ": ";
  message += text;
  const std::string procedure = GetProcedureName();
  if (!procedure.empty()) message += " (procedimiento " + procedure + ")";
  Status().Record(message, table, Level::Fatal);
  Show(message, Level::Fatal);
  return Level::Fatal;
}

int ErrorClass::ThrowMessage(std::string_view text) {
  Status().Record(text, {}, Level::Notify);
  Show(text, Level::Notify);
  return Level::Notify;
}

void ErrorClass::Show(std::string_view text, int level) {
  const db::ReadGroup::Pause waiting;  // the message waits for the person
  if (level == Level::Fatal) {
    ui::stopDialog(text);
    return;
  }
  // Show is handed only the text, so it reads the procedure name again for the caption.
  ui::Message m;
  m.text = std::string(text);
  const std::string procedure = GetProcedureName();
  m.caption = procedure.empty() ? std::string("Kelvo") : procedure;
  m.icon = ui::Icon::Exclamation;
  m.buttons = ui::kOk;
  ui::messageBox(m);
}

}  // namespace kelvo::classlib
