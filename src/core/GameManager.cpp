// Game manager (start-up spine).
