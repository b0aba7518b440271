#pragma once
// Reads held together. While a ReadGroup lives on a thread, each SQLite connection of that
// thread runs its reads in one read transaction, taken at its first read and ended with the
// last group: the reads see one state of the file, and take the file's lock and check it for
// changes once instead of once per statement. PostgreSQL runs each statement on its own as
// before. A group is for reads that follow one another at once (a window's lists refreshed
// after an event); a wait on the user goes inside a ReadGroup::Pause, so that no lock is held
// while nobody reads and other programs can write.

namespace kelvo::db {

class ReadGroup {
 public:
  ReadGroup();
  ~ReadGroup();
  ReadGroup(const ReadGroup&) = delete;
  ReadGroup& operator=(const ReadGroup&) = delete;

  // True while a group lives on this thread and no pause is in force.
  static bool active();

  // Ends the thread's read transactions now; until the pause ends, reads run on their own.
  // The groups it interrupts go on afterwards, with new transactions at their next reads.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    int depth_;
  };
};

namespace detail {

// A connection with a read transaction open for the thread's group (the drivers' side).
class GroupedReads {
 public:
  // Ends the transaction; never throws.
  virtual void endGroupedReads() noexcept = 0;

 protected:
  ~GroupedReads() = default;
};

// The connection took its transaction for the group: ended with the group or at a pause.
void joinReadGroup(GroupedReads& member);
// The connection goes away before the group ends.
void leaveReadGroup(GroupedReads& member) noexcept;

}  // namespace detail
}  // namespace kelvo::db
