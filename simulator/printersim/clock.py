"""Simulated time: real time multiplied by a scale that tests turn up, so that
heating, printing and waiting steps pass quickly without changing the model."""

import time


class SimClock:
    def __init__(self, scale=1.0, real=time.monotonic):
        if scale <= 0:
            raise ValueError("the time scale must be positive")
        self._real = real
        self._scale = float(scale)
        self._origin_real = real()
        self._origin_sim = 0.0

    @property
    def scale(self):
        return self._scale

    def set_scale(self, scale):
        """Changes the speed from now on; simulated time never jumps."""
        if scale <= 0:
            raise ValueError("the time scale must be positive")
        self._origin_sim = self.now()
        self._origin_real = self._real()
        self._scale = float(scale)

    def now(self):
        """Simulated seconds since the simulator started."""
        return self._origin_sim + (self._real() - self._origin_real) * self._scale

    def real_seconds(self, simulated):
        """How long a simulated duration lasts in real time."""
        return simulated / self._scale
