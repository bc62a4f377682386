// Keeps a library whose folder has no code yet buildable.
