/*
 * Exits with 0 if a two-letter QString has size two.
 */
#include <QString>

int main() { return QString("ok").size() == 2 ? 0 : 1; }
