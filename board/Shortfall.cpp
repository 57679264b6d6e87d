// A player whose cash fell below zero settles the debt at the hand-over: the richest store
// is sold (the frame update runs the sale), and a player with no store left is bankrupt.
#include "match/GameVantoria.h"
#include "match/MatchHelpers.h"

#include "engine/Audio.h"
#include "match/Sounds.h"

bool GameVantoria::checkOutOfCash()
{
    const int p = record.curPlayer;
    if (vantplayer[p].cash >= 0) return false;

    forcedSaleBlock = getRandomExpensiveStore(p);
    if (forcedSaleBlock < 0) {
        // The end picture stops the frame update that refreshes the plates: the payment that
        // ended the match must reach them first.
        refreshStatusLabels();
        if (p == 0) {
            showResult(false, "You went bankrupt.");
            if (config.soundOn) {
                engine::Audio::stopBackgroundMusic();
                engine::Audio::playEffect(kSndLose);
            }
            endUnwonMatch();
        } else {
            // The computer went bankrupt: the human wins the stage's bankruptcy reward.
            showResult(true, "The rival went bankrupt.");
            if (config.soundOn) {
                engine::Audio::stopBackgroundMusic();
                engine::Audio::playEffect(kSndWin);
            }
            grantWinReward(record.koRewardMoney, record.koRewardJewels);
        }
        return true;
    }

    setShown(forcedSaleNotice, true);
    if (forcedSaleLabel) {
        forcedSaleLabel->setFormat(p == 0 ? "Your store on block %d goes, with its %d G." :
                                            "The rival's store on block %d goes, with its %d G.",
                                   forcedSaleBlock, mapblock[forcedSaleBlock].storeMoney);
        forcedSaleLabel->setVisible(true);
    }
    setVantPlayturnFrame(false);
    if (p == 1) aiTimer = aiDEF_FPS;
    if (config.soundOn) {
        const bool female = config.costume % 2 != 0;
        if (p == 0) engine::Audio::playEffect(female ? kSndYouFemale : kSndYouMale);
        else engine::Audio::playEffect(female ? kSndComFemale : kSndComMale);
    }
    return true;
}
