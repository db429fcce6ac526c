// Entry point of the game; the headless runner and the window loop come from here.
int main() { return 0; }
