// The GUI library grows with the views and windows.
