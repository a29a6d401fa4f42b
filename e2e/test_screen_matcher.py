"""The screen matcher on frames composed with Pillow and the display's fonts."""

import pytest

import framebuffer
from screen import compose, find_text


@pytest.mark.parametrize("lines, text, expected", [
    ([(1, 5, "PRINT", False)], "PRINT", [(1, 6, False)]),
    ([(10, 20, "MATERIAL/HOTCART", False)], "MATERIAL/HOTCART", [(10, 21, False)]),
    ([(1, 30, "SYSTEM", True)], "SYSTEM", [(1, 31, True)]),
    ([(1, 5, "PRINT", False), (60, 40, "PRINT", True)], "PRINT", [(1, 6, False), (60, 41, True)]),
    ([(1, 5, "PRINT", False)], "PRINTER", []),
    ([(1, 5, "PRINT", False)], "SYSTEM", []),
    ([(1, 5, "CONTINUE", False)], "CONTINUE", [(1, 6, False)]),
])
def test_finds_text_where_it_was_drawn(lines, text, expected):
    assert find_text(compose(lines), text) == expected


def test_a_part_of_a_word_is_found_but_not_a_different_spacing():
    frame = compose([(1, 5, "Print finished.", False)])
    assert find_text(frame, "finished") == [(37, 6, False)]
    assert find_text(frame, "Print  finished.") == []


@pytest.mark.parametrize("inverted, lit_found, dark_found", [(False, True, False), (True, False, True)])
def test_lit_and_dark_renderings_are_told_apart(inverted, lit_found, dark_found):
    frame = compose([(1, 12, "CONTINUE", inverted)])
    assert bool(find_text(frame, "CONTINUE", inverted=False)) == lit_found
    assert bool(find_text(frame, "CONTINUE", inverted=True)) == dark_found


def test_a_stray_pixel_inside_the_text_breaks_the_match():
    frame = bytearray(compose([(10, 10, "ABORT", False)]))
    (x, y, _), = find_text(bytes(frame), "ABORT")
    inside = (y + 3) * framebuffer.ROW_BYTES
    for column in range(x, x + 28):
        before = bytes(frame)
        frame[inside + column // 8] ^= 1 << (column % 8)
        if not find_text(bytes(frame), "ABORT"):
            break
        frame[:] = before
    else:
        pytest.fail("no single pixel of the text changes the match")


def test_other_sizes_use_their_own_font():
    frame = compose([(2, 2, "Hotcart", False)], size=12)
    assert find_text(frame, "Hotcart", size=12) == [(2, 5, False)]
    assert find_text(frame, "Hotcart", size=10) == []


def test_frames_round_trip_through_the_screen_tool():
    frame = compose([(3, 40, "Rebooting printer", False)])
    assert framebuffer.from_text(framebuffer.to_text(frame)) == frame
    assert find_text(framebuffer.from_text(framebuffer.to_text(frame)), "Rebooting printer")
