/*
 * Moves the banner to its configured sibling place, then writes the win or fail text.
 */
#include "screens/FinishScreenUI.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

void FinishScreenUI::SetResult(bool isWin) {
    transform().SetSiblingIndex(hierarchyIndex);
    if (Text* t = tbLvlResult.Get()) t->text = isWin ? "You won!" : "Fail!";
}
