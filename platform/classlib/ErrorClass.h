#pragma once
// The error manager. Table managers report their errors to it (TakeFileError); window
// procedures push their names on it when they start and pop them when they end, so that a
// report names the window it came from; and it shows what it reports through the window
// engine. One error manager serves every thread: what belongs to a thread (the names of the
// windows running there, its last report) lives in that thread's ErrorStatusClass.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::classlib {

// Error reporting state of one thread.
class ErrorStatusClass {
 public:
  // The calling thread's own, built when first used there and destroyed when the thread
  // ends.
  static ErrorStatusClass& ForThread();

  ErrorStatusClass() = default;
  ErrorStatusClass(const ErrorStatusClass&) = delete;
  ErrorStatusClass& operator=(const ErrorStatusClass&) = delete;

  // The procedure-name stack: the innermost window running on the thread is on top.
  void PushProcedure(std::string_view name);
  void PopProcedure();            // nothing to pop: nothing happens
  std::string Procedure() const;  // the top; "" when empty
  const std::vector<std::string>& Procedures() const { return procedures_; }

  // What was last reported on the thread, and how many reports there were.
  void Record(std::string_view message, std::string_view table, int level);
  const std::string& LastMessage() const { return lastMessage_; }
  const std::string& LastTable() const { return lastTable_; }
  int LastLevel() const { return lastLevel_; }
  std::size_t Reports() const { return reports_; }

  // True for the instances ForThread() hands out.
  bool PerThread() const { return perThread_; }

 private:
  std::vector<std::string> procedures_;
  std::string lastMessage_, lastTable_;
  int lastLevel_ = 0;
  std::size_t reports_ = 0;
  bool perThread_ = false;
};

class ErrorClass {
 public:
  ErrorClass() = default;
  virtual ~ErrorClass() = default;
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  // A table error. `text` is Spanish and carries the driver's own text when there is one;
  // `table` is the table's prefix ("MSI"). Returns the level the failing operation then
  // returns: Level::Fatal to stop, Level::Notify to go on without the row. A failed
  // operation never reports success, so an answer of Level::Benign is taken as the
  // operation's own level.
  // This manager shows it in the window engine's stop dialog, naming the table and the
  // procedure on top of the thread's stack, records it in the thread's status and
  // answers Level::Fatal.
  virtual int TakeFileError(std::string_view text, std::string_view table);

  // A message for the person that is not a table error (an exclamation message box with
  // OK, captioned with the procedure's name). Recorded like a report; answers
  // Level::Notify.
  virtual int ThrowMessage(std::string_view text);

  // Which status the manager works with. Given a thread's own status (ForThread), every
  // thread then uses its own; given any other object, every thread shares that one.
  // Without Init a manager works with each thread's own.
  void Init(ErrorStatusClass& status);
  void Kill();
  ErrorStatusClass& Status() const;  // the calling thread's (see Init)

  // Pushes a procedure name on the calling thread's stack; without a name, pops the top.
  void SetProcedureName(std::string_view name);
  void SetProcedureName();
  std::string GetProcedureName() const;

 protected:
  // Shows a report: the stop dialog for Level::Fatal, a message box otherwise. A host's
  // error manager may show reports its own way.
  virtual void Show(std::string_view text, int level);

 private:
  ErrorStatusClass* shared_ = nullptr;  // null: each thread's own
};

}  // namespace kelvo::classlib
