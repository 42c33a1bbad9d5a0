// Compiled by the layout checks with one header forced in front (-include), against a library's include root.
