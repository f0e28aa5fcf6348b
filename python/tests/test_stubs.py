"""The type stubs name what the module offers: every class, function, member and vocabulary entry."""

import ast
import enum
import pathlib

import orvpylonwrapper3x as orv

STUBS = pathlib.Path(orv.__file__).with_name("__init__.pyi")


def base_name(base):
    """The class a stub class derives from: `_EnumerationParameter[PixelFormat]` names `_EnumerationParameter`."""
    node = base.value if isinstance(base, ast.Subscript) else base
    return getattr(node, "id", None)


def stub_classes():
    """The public stub classes with their members, those of the stubs' own base classes included."""
    tree = ast.parse(STUBS.read_text())
    own = {}
    bases = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            members = set()
            for item in node.body:
                if isinstance(item, (ast.FunctionDef, ast.AnnAssign, ast.Assign)):
                    target = item.target if isinstance(item, ast.AnnAssign) else getattr(item, "targets", [item])[0]
                    members.add(getattr(target, "id", getattr(item, "name", None)))
            own[node.name] = members
            bases[node.name] = [base_name(base) for base in node.bases]

    def members_of(name):
        members = set(own[name])
        for base in bases[name]:
            if base in own:
                members |= members_of(base)
        return members

    classes = {name: members_of(name) for name in own if not name.startswith("_")}
    functions = {node.name for node in tree.body if isinstance(node, ast.FunctionDef)}
    return classes, functions


def public(names):
    return {name for name in names if not name.startswith("_")}


def test_the_stubs_list_every_public_name_and_member():
    classes, functions = stub_classes()
    assert set(classes) | functions == set(orv.__all__)
    for name, members in classes.items():
        runtime = getattr(orv, name)
        if issubclass(runtime, enum.Enum):
            assert members == set(runtime.__members__), name
        elif issubclass(runtime, Exception):
            assert public(members) == {"code", "description", "message", "source", "arguments"}
        else:
            assert public(members) == public(vars(runtime)), name


def test_every_class_and_method_has_a_docstring():
    for name in orv.__all__:
        member = getattr(orv, name)
        assert member.__doc__, name
        if isinstance(member, type) and not issubclass(member, (enum.Enum, Exception)):
            for attribute, value in vars(member).items():
                if not attribute.startswith("_"):
                    assert value.__doc__, f"{name}.{attribute}"
