// Card browser and card use. Filled by the chance-card work.
#include "match/GameVantoria.h"

void GameVantoria::touchesCardBrowser(float, float) {}
