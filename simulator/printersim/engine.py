"""The procedure engine: runs every printer procedure from its declarative
table (see tables.py) as an asynchronous state machine.

A procedure is a list of steps. A step ends by itself when its sub-procedure
finishes (`run`), when its time is up (`duration`), when its condition holds
(`wait`), or at once when it has none of these and accepts no message of its
own; otherwise it waits for a message. Messages lead to another step, the
next one, the end, or nowhere (`Go`), each optionally guarded by a condition
(`when`) and with actions (`do`). A message that the current step does not
accept is refused and changes nothing.

Actions, conditions and progress functions are named in the tables and
implemented by a behaviour object (behaviour.py) as methods called
`action_<name>`, `condition_<name>` and `progress_<name>`; words after the
name are passed as arguments ("heat_slot load"), and a condition written
"!name" is negated.
"""

from dataclasses import dataclass, field
from typing import Optional

NEXT = "@next"
FINISH = "@finish"


@dataclass(frozen=True)
class Go:
    target: Optional[str] = NEXT  # a step name, NEXT, FINISH, or None to stay
    do: tuple = ()
    when: Optional[str] = None


@dataclass(frozen=True)
class Step:
    name: str
    enter: tuple = ()
    leave: tuple = ()
    duration: Optional[float] = None
    wait: Optional[str] = None
    run: Optional[str] = None
    auto_after: Optional[float] = None
    auto: tuple = ()
    progress: Optional[str] = None
    only_if: Optional[str] = None
    next: str = NEXT
    on: dict = field(default_factory=dict)


@dataclass(frozen=True)
class Procedure:
    key: str
    steps: tuple
    required: tuple = ()
    start_if: tuple = ()
    on_start: tuple = ()
    on_finish: tuple = ()
    on: dict = field(default_factory=dict)
    progress: Optional[str] = None
    publishes: tuple = ()
    exclusive: bool = False

    def step_index(self, name):
        for index, step in enumerate(self.steps):
            if step.name == name:
                return index
        raise KeyError(f"{self.key} has no step {name}")


class Run:
    """One running procedure."""

    def __init__(self, procedure, parameters, origin, parent, metadata):
        self.procedure = procedure
        self.key = procedure.key
        self.parameters = dict(parameters)
        self.origin = origin
        self.parent = parent
        self.metadata = metadata
        self.flags = {}
        self.index = -1
        self.step = None
        self.entered = 0.0
        self.auto_done = False
        self.child = None
        self.child_done = False
        self.active = True
        self.last_message = ""
        self.steps_taken = []


class Engine:
    def __init__(self, procedures, behaviour, clock, emit):
        """`emit(member, signature, body)` sends a signal of the printer object."""
        self.procedures = {procedure.key: procedure for procedure in procedures}
        self.behaviour = behaviour
        self.clock = clock
        self.emit = emit
        self.runs = {}
        self.metadata = {}
        self.history = []
        behaviour.engine = self

    # Queries.
    def is_active(self, key):
        return key in self.runs

    def current_step(self, key):
        run = self.runs.get(key)
        return run.step.name if run and run.step else ""

    def active(self):
        return [(run.key, run.step.name) for run in self.runs.values() if run.step is not None]

    def metadata_of(self, key):
        run = self.runs.get(key)
        if run is not None:
            self._refresh_progress(run)
        return dict(self.metadata.get(key, {}))

    # Starting and answering.
    def start(self, key, parameters=None, origin="display", parent=None):
        """Starts a procedure; returns (started, reason)."""
        procedure = self.procedures.get(key)
        if procedure is None:
            return False, f"unknown procedure {key}"
        if key in self.runs:
            return False, f"{key} is already running"
        parameters = dict(parameters or {})
        missing = [name for name in procedure.required if name not in parameters]
        if missing:
            return False, f"{key} needs the parameters {', '.join(missing)}"
        if procedure.exclusive and parent is None:
            busy = [run.key for run in self.runs.values() if run.procedure.exclusive and run.parent is None]
            if busy and not self._allowed_beside(procedure, busy):
                return False, f"{key} cannot start while {', '.join(busy)} runs"
        probe = Run(procedure, parameters, origin, parent, {})
        for condition in procedure.start_if:
            if not self._condition(probe, condition):
                return False, f"{key} cannot start: {condition} does not hold"
        metadata = {}
        self.metadata[key] = metadata
        run = Run(procedure, parameters, origin, parent, metadata)
        self.runs[key] = run
        self._actions(run, procedure.on_start)
        if not run.active:
            return True, ""
        index = self._applicable(run, 0)
        if index is None:
            self._finish(run)
            return True, ""
        self._enter(run, index, first=True)
        return True, ""

    def message(self, key, message):
        """Delivers a message to a running procedure; returns (accepted, reason)."""
        run = self.runs.get(key)
        if run is None:
            return False, f"{key} is not running"
        go = self._accepted(run, message)
        if go is None:
            return False, f"{key} does not accept {message!r} in step {run.step.name}"
        run.last_message = message
        if go.when is not None and not self._condition(run, go.when):
            return False, f"{key} does not accept {message!r} now: {go.when} does not hold"
        self._actions(run, go.do)
        if run.active and go.target is not None:
            self._go(run, go.target)
        return True, ""

    def cancel(self, key):
        """Ends a procedure at once, as an abort from outside would."""
        run = self.runs.get(key)
        if run is not None:
            self._finish(run)

    # The passing of time.
    def tick(self):
        for run in list(self.runs.values()):
            if not run.active or run.step is None:
                continue
            step = run.step
            elapsed = self.clock.now() - run.entered
            if step.auto_after is not None and not run.auto_done and elapsed >= step.auto_after:
                run.auto_done = True
                self._actions(run, step.auto)
                if not run.active or run.step is not step:
                    continue
            if self._step_done(run, step, elapsed):
                self._go(run, step.next)

    # Inside.
    def _allowed_beside(self, procedure, busy):
        allowed = self.behaviour.allowed_beside(procedure.key)
        return all(key in allowed for key in busy)

    def _step_done(self, run, step, elapsed):
        if step.run is not None:
            return run.child_done
        if step.duration is not None:
            return elapsed >= step.duration and (step.wait is None or self._condition(run, step.wait))
        if step.wait is not None:
            return self._condition(run, step.wait)
        return not step.on

    def _accepted(self, run, message):
        for table in (run.step.on, run.procedure.on):
            if message in table:
                return table[message]
            for pattern, go in table.items():
                if pattern.endswith("*") and message.startswith(pattern[:-1]):
                    return go
        return None

    def _go(self, run, target):
        step = run.step
        self._actions(run, step.leave)
        self._stop_child(run)
        if not run.active:
            return
        if target == FINISH:
            self._finish(run, left=True)
            return
        start = run.index + 1 if target == NEXT else run.procedure.step_index(target)
        index = self._applicable(run, start)
        if index is None:
            self._finish(run, left=True)
        else:
            self._enter(run, index)

    def _applicable(self, run, start):
        for index in range(start, len(run.procedure.steps)):
            condition = run.procedure.steps[index].only_if
            if condition is None or self._condition(run, condition):
                return index
        return None

    def _enter(self, run, index, first=False):
        step = run.procedure.steps[index]
        run.index = index
        run.step = step
        run.entered = self.clock.now()
        run.auto_done = False
        run.child_done = False
        run.steps_taken.append(step.name)
        self._refresh_progress(run)
        self.emit("onProcedureStart" if first else "onProcedureNextStep", "ss", [run.key, step.name])
        self.history.append((run.key, step.name))
        self._actions(run, step.enter)
        if run.active and run.step is step and step.run is not None:
            started, _ = self.start(step.run, run.parameters, origin="printer", parent=run)
            child = self.runs.get(step.run)
            if started and child is not None and child.parent is run:
                run.child = child
            else:
                run.child_done = True

    def _stop_child(self, run):
        child = run.child
        run.child = None
        if child is not None and child.active:
            self._finish(child)

    def _finish(self, run, left=False):
        if not run.active:
            return
        if not left and run.step is not None:
            self._actions(run, run.step.leave)
        self._stop_child(run)
        run.active = False
        self._refresh_progress(run)
        self.runs.pop(run.key, None)
        self.emit("onProcedureFinished", "s", [run.key])
        self.history.append((run.key, None))
        self._actions(run, run.procedure.on_finish, always=True)
        parent = run.parent
        if parent is not None and parent.active and parent.child is run:
            parent.child = None
            parent.child_done = True

    def _refresh_progress(self, run):
        name = None
        if run.step is not None:
            name = run.step.progress or run.procedure.progress
        if name is None:
            run.metadata.pop("progress", None)
            return
        words = name.split()
        value = getattr(self.behaviour, "progress_" + words[0])(run, *words[1:])
        if isinstance(value, dict):
            run.metadata.update(value)
        else:
            run.metadata["progress"] = max(0.0, min(1.0, float(value))) if value != -1.0 else -1.0

    def _condition(self, run, text):
        negate = text.startswith("!")
        words = text.lstrip("!").split()
        result = bool(getattr(self.behaviour, "condition_" + words[0])(run, *words[1:]))
        return result != negate

    def _actions(self, run, actions, always=False):
        for text in actions:
            if not run.active and not always:
                return
            words = text.split()
            getattr(self.behaviour, "action_" + words[0])(run, *words[1:])


def check(procedures, behaviour):
    """Every name that the tables use, as a list of problems (empty when sound)."""
    problems = []
    keys = {procedure.key for procedure in procedures}

    def need(kind, text, where):
        name = text.lstrip("!").split()[0]
        if not hasattr(behaviour, f"{kind}_{name}"):
            problems.append(f"{where}: no {kind} {name}")

    for procedure in procedures:
        names = {step.name for step in procedure.steps}
        for condition in procedure.start_if:
            need("condition", condition, procedure.key)
        for action in procedure.on_start + procedure.on_finish:
            need("action", action, procedure.key)
        if procedure.progress:
            need("progress", procedure.progress, procedure.key)
        tables = [(procedure.key, procedure.on)]
        for step in procedure.steps:
            where = f"{procedure.key}.{step.name}"
            for action in step.enter + step.leave + step.auto:
                need("action", action, where)
            for condition in filter(None, (step.wait, step.only_if)):
                need("condition", condition, where)
            if step.progress:
                need("progress", step.progress, where)
            if step.run is not None and step.run not in keys:
                problems.append(f"{where}: runs unknown procedure {step.run}")
            if step.next not in (NEXT, FINISH) and step.next not in names:
                problems.append(f"{where}: next step {step.next} does not exist")
            tables.append((where, step.on))
        for where, table in tables:
            for message, go in table.items():
                for action in go.do:
                    need("action", action, f"{where} {message}")
                if go.when:
                    need("condition", go.when, f"{where} {message}")
                if go.target not in (None, NEXT, FINISH) and go.target not in names:
                    problems.append(f"{where} {message}: leads to unknown step {go.target}")
    return problems
