/*
 * Holds the text tables the screens read: ten story lines, thirty-five script lines and seven
 * credit lines with their positions. Resources turns each entry into a drawn text. Story lines go
 * in pairs onto five story pages, script lines are handed to the dialogue box in index order, and
 * credit lines keep the x and y given here.
 */
#include "app/GameWords.h"

// The array sizes are fixed by the header's declarations, so adding a line means changing both
// counts. Resources puts an even index on a page's upper row and an odd index on its lower row, so
// a line's position follows from its index.
const std::array<const char*, 10> StoryLines = {{
    "Zivozazizaz and Vevevozarid have lived",
    "side by side in peace for many years.",
    "But the square ruler of Vevevozarid",
    "grew greedy and always wanted more.",
    "His squares toil for him day and night.",
    "",
    "Orbo knows nothing of this. He has been",
    "away for years, and now he comes home.",
    "What will he find in Zivozazizaz?",
    "",
}};

// Order matters: the dialogue box receives these lines in index order, so inserting one shifts the
// number of every line after it.
const std::array<const char*, 35> ScriptLines = {{
    // Hints.
    "Control Orbo with the arrow keys.",
    "You can jump with the space key.",
    "Big heights may cause fall damage.",
    // Coming home.
    "Orbo: It's going to be nice to come home.",
    // The empty village.
    "Orbo: What has happened?",
    "Orbo: Where is everybody?",
    // The meeting in the cave.
    "Ziz: Orbo! Is it really you?",
    "Orbo: Ziz! Why are you hiding down here?",
    "The whole village is empty.",
    "Vireri: The ruler of Vevevozarid came.",
    "He is a big square, heavy as a rock.",
    "He took the others away to work for him.",
    "Vuru: Even his own squares are his slaves.",
    "Nobody there dares to stand up to him.",
    "Orbo: Vevevozarid? Over the mountains?",
    "How did you get away from him?",
    "Ziz: We fled into this cave in time.",
    "Orbo: Then I'll go and bring them home.",
    "Which way is it to Vevevozarid?",
    "Vuda: Go through the caves first,",
    "then cross the deserts and mountains.",
    "The ruler stands on a ledge in his town.",
    "He is too big to fight, but he is slow.",
    "Push him off the ledge and all are free.",
    "Be careful, Orbo. We count on you.",
    // The plea in Vevevozarid.
    "Hey, what are you doing? Stop it!",
    "I am the ruler of Vevevozarid!",
    "Squares! Get this ball away from me!",
    // The boss falls.
    "WOOOAAAAH!",
    // Thanks.
    "Thank you for the help.",
    "He made us work day and night.",
    "Now Vevevozarid is free again.",
    "Your friends can go home too.",
    "They are waiting for you at the gate.",
    "Come back and visit us some day!",
}};

// Everything in the game was made by its own team, whose studio logo opens it; the letters
// are the DejaVu fonts.
const std::array<CreditLine, 7> CreditLines = {{
    {"Programmer", true, 105, 80},
    {"The Rondivale team", false, 120, 96},
    {"Graphics", true, 120, 108},
    {"Mistlake", false, 120, 124},
    {"DejaVu fonts", false, 120, 140},
    {"Music and sounds", true, 90, 156},
    {"Mistlake", false, 120, 172},
}};
