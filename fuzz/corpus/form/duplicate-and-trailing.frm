object Form1: TForm1
  object Label1: TLabel
  end
  object Label1: TShape
  end
end
end
