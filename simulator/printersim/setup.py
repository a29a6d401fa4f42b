"""The part of the behaviour behind the first-run setups: the factory's
setup and the owner's welcome setup (see SETUP in tables.py), and the
printer fresh out of the box that runs them when it has booted."""

FIRST_RUN_SETUPS = {"welcome": "WELCOME_SETUP_WIZARD", "factory": "FACTORY_SETUP_WIZARD"}


class SetupBehaviour:
    """What the setups do. `first_run_setup` names the setup that a fresh
    printer starts once its start-up has finished ("welcome", "factory" or
    None)."""

    first_run_setup = None

    def action_set_metadata_words(self, run, key, *words):
        run.metadata[key] = " ".join(words)

    def action_set_parameter(self, run, key, value):
        """For the sub-procedure that the step runs next."""
        run.parameters[key] = value

    def action_expect_cartridge(self, run, index, *identifier):
        run.metadata.update(display_hotend_nr=int(index) + 1, expected=" ".join(identifier), detected="None")

    def action_expect_next_cartridge(self, run, index):
        self.action_expect_cartridge(run, index, run.metadata.get("next_expected_hotend_id", "None"))

    def action_insert_expected_cartridge(self, run, index):
        self.model.insert_cartridge(int(index), run.metadata.get("expected", "AA 0.4"))

    def action_mark_setup_aborted(self, run):
        run.flags["aborted"] = True

    def action_start_unless_aborted(self, run, key):
        if not run.flags.get("aborted"):
            self.engine.start(key, origin="printer")

    def action_start_first_run_setup(self, run):
        """Once, at the end of the first start-up of a fresh printer."""
        key = FIRST_RUN_SETUPS.get(self.first_run_setup)
        self.first_run_setup = None
        if key is not None:
            self.engine.start(key, origin="printer")
