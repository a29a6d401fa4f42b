"""The part of the behaviour behind the service tests of the diagnostics
menu and the writing of the motion controller's firmware at start-up
(see the DIAGNOSTICS tables and HARDWARE_INITIALIZATION in tables.py)."""


class DiagnosticsBehaviour:
    """What the service tests and the start-up's firmware writing do."""

    XY_ACCELERATIONS = (1000, 2000, 3000, 4000)
    XY_SECONDS_PER_AXIS = 2.0
    # The combinations where the simulated printer skips steps.
    XY_SKIPS = {("Y", 4000)}
    EXTRUSION_LENGTH = 100.0  # millimetres pushed through in the extrusion test
    FLOW_SENSOR_SHARE = 0.96  # of it, what the flow sensor measures

    # Conditions.
    def condition_motion_firmware_outdated(self, run):
        return self.motion_firmware_outdated

    def condition_two_hotends(self, run):
        return len(self.model.slots) > 1 and all(slot.cartridge is not None for slot in self.model.slots)

    def condition_valid_heater_test(self, run):
        try:
            target = float(run.parameters["target"])
            times = [float(run.parameters[name]) for name in ("heating_time", "settling_time")]
        except ValueError:
            return False
        return 0 < target <= 300 and all(0 <= seconds <= 600 for seconds in times)

    def condition_parameter_elapsed(self, run, name):
        return self.clock.now() - run.entered >= float(run.parameters[name])

    # Actions.
    def action_write_motion_firmware(self, run):
        self.motion_firmware_outdated = False

    def action_set_metadata(self, run, key, value):
        run.metadata[key] = value

    def action_record_hotend_temperatures(self, run, which):
        for index, slot in enumerate(self.model.slots):
            run.metadata[f"{which}_temperature_hotend_{index}"] = round(slot.heater.temperature, 1)

    def action_heat_hotends_to_parameter(self, run, name):
        for index, slot in enumerate(self.model.slots):
            if slot.cartridge is not None:
                self.model.set_slot_temperature(index, float(run.parameters[name]))

    def action_begin_xy_skips_test(self, run):
        run.metadata["accelerations"] = ",".join(str(value) for value in self.XY_ACCELERATIONS)
        for value in self.XY_ACCELERATIONS:
            run.metadata[f"X_{value}_OK"] = -1
            run.metadata[f"Y_{value}_OK"] = -1

    def action_begin_extrusion_test(self, run):
        run.metadata.update(display_hotend_nr=self._slot(run) + 1, extruded_length=0.0, measured_length=0.0,
                            result="")

    def action_judge_extrusion(self, run):
        # The lengths at the end, whether or not anyone read them on the way.
        run.metadata.update(self.progress_extrusion(run))
        extruded = run.metadata.get("extruded_length", 0.0)
        measured = run.metadata.get("measured_length", 0.0)
        run.metadata["result"] = "PASS" if extruded > 0 and measured >= 0.9 * extruded else "FAIL"

    # Progress.
    def progress_endstops(self, run):
        """Each switch pressed for a while in turn, as a hand pressing them would."""
        second = int(self.clock.now() - run.entered) % 6
        return {"X": int(second in (1, 2)), "Y": int(second in (3, 4)), "Z": int(second == 5)}

    def progress_remaining(self, run, name):
        return {"REMAINING": max(0.0, float(run.parameters[name]) - (self.clock.now() - run.entered))}

    def progress_xy_skips(self, run):
        """Each acceleration in turn, X then Y, a verdict when its time is up."""
        elapsed = self.clock.now() - run.entered
        results = {}
        done = int(elapsed // self.XY_SECONDS_PER_AXIS)
        for number, (value, axis) in enumerate((value, axis) for value in self.XY_ACCELERATIONS for axis in "XY"):
            if number < done:
                results[f"{axis}_{value}_OK"] = 0 if (axis, value) in self.XY_SKIPS else 1
        return results

    def progress_extrusion(self, run):
        extruded = min(1.0, (self.clock.now() - run.entered) / run.step.duration) * self.EXTRUSION_LENGTH
        return {"extruded_length": round(extruded, 1),
                "measured_length": round(extruded * self.FLOW_SENSOR_SHARE, 1)}
