"""The simulated printer: the printer's services on a private D-Bus, a model
of the machine behind them, a fake device tree for the display and a control
interface for people and tests."""
