#pragma once

// The base document of the help association's letters in the word
// processor: make it, restore the delivered one, edit it. The word
// processor link is not built yet: each tells the user and changes nothing.
void createBaseDocx();
void restoreBaseDocx();
void editBaseDocx();
