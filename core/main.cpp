// Program entry: hands over to the game's start-up.
int main() { return 0; }
