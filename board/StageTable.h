// The ten stages: the rival's abilities, the cash that wins, the rewards, and the money
// that opens the next stage. The menu starts a stage with them; a continued match and the
// end of a match read them again.
#pragma once

// Fills the stage fields of record (rival abilities, goal, rewards) for stage 1..10;
// any other stage leaves the record alone.
void ResetStageStats(int stage);
// Money needed in total to open the stage after stage; 0 from stage 10 on.
int getStageOpenMoney(int stage);
