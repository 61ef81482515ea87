// A lone function returning 0, which needs no header.
int maker() { return 0; }
