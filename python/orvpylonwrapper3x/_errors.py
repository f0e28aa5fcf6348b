"""The library's exception as a Python exception."""


class OrvError(Exception):
    """A failure of the camera library (its module exception).

    ``code`` is the error code as an unsigned 32-bit number (``0x80430000`` for a camera or
    SDK failure, ``0x8043xxxx`` for a message of the library's string table), ``description``
    the text (a message template or a plain text), ``message`` the description with its
    arguments filled in (empty when it has none), ``source`` the location that raised it and
    ``arguments`` the list of its arguments as text. ``str()`` reads like the command-line
    tool's message: ``error 0x80436008: Unable to detect a digital camera. ...``.
    """

    def __init__(self, code, description, message="", source="", arguments=""):
        super().__init__(code, description, message, source, arguments)
        self.code = code
        self.description = description
        self.message = message
        self.source = source
        self.arguments = arguments

    def __str__(self):
        return f"error 0x{self.code:08X}: {self.message or self.description}"
