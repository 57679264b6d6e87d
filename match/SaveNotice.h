// Telling the player that what the game showed is not on disk.
#pragma once

// Title of the message box.
constexpr const char* kNotSavedTitle = "Not Saved";

// What was not saved, as the box says it.
constexpr const char* kMatchNotSaved = "The match could not be saved. The game tries again at your next turn.";
constexpr const char* kRewardNotSaved = "The reward could not be saved. The game keeps trying while it runs.";
constexpr const char* kJewelsNotSaved = "The jewels could not be saved. The game keeps trying while it runs.";
constexpr const char* kProgressNotSaved = "Your progress could not be saved. The game keeps trying while it runs.";
constexpr const char* kEndNotSaved = "The end of the match could not be saved. The game keeps trying while it runs.";
constexpr const char* kNothingKept = "Nothing can be saved here: your progress is lost when the game closes.";

// The result of a save the player would take as done. A failure shows the box, but only once
// while the same failure repeats (a full disk refuses every turn start); a save that works
// ends the run. Returns saved.
bool noteSaved(bool saved, const char* what);
// Every few seconds, a profile save that failed is tried again. Called once per frame.
void retryOwedSave();
// Where no save can ever be kept (a browser that gives the page no storage): every save
// fails as a refused one does, but the player is told once, at the first, with kNothingKept,
// and nothing is tried again. A fact of the host: a new run keeps it.
void setNoSaveCanBeKept(bool never);
// As a new process: nothing told, nothing owed (tests start one over).
void forgetSaveNotices();
