# Default rules of mk392.
